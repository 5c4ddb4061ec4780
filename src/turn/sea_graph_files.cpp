// "sea_nodes.csv" (read from the scenario or save folder, written by saves)
// and "sea_edges.csv" (read from the scenario only; edges never change).
#include <string>

#include "foundation/console_log.h"
#include "foundation/format.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "scenario/saved_fields.h"
#include "scenario/scenario_paths.h"
#include "scenario/table_reader.h"
#include "scenario/table_writer.h"
#include "turn/sea_graph.h"
#include "world/city_rules.h"
#include "world/file_io.h"
#include "world/gra.h"

namespace tr {
namespace {

// Logged before the path when the node table is opened.
constexpr std::u16string_view kOpeningSeaNodesLine =
    u"Otwieram plik z wezlami akwen\u010f\u017c\u02ddw morskich ze sciezka...";
constexpr std::u16string_view kOpeningSeaEdgesLine =
    u"Otwieram plik z lukami akwen\u010f\u017c\u02ddw morskich ze sciezka...";
// WriteSeaNodes writes this once, then one row per node. Each row begins with its own newline, so
// the file ends without one.
constexpr std::u16string_view kSeaNodesHeader =
    u"#ID;Name (seas only);Size max (0-sea / 1 to 9-port);Size current;Hex X (city hex X for ports);Hex Y (city hex "
    u"Y for ports);Player unit hex X;Player unit hex Y;Enemy unit hex X;Enemy unit hex Y";
// Ten fields, each followed by a semicolon, in the order in which LoadNodes reads them back by
// index.
constexpr std::u16string_view kSeaNodeRow = u"\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;";
// The hexes are kept as the scenario gives them (one off the map is only
// warned of), and so is a port's largest size; a size below 0 is read as 0.
constexpr sSavedField kSeaNodeFields[] = {
    SavedWhole(u"ID", 1, kMaxObjectNumber),
    SavedTextOrEmpty(u"Name", kNameBytes),
    SavedWhole(u"Size max", 0, kAnyWhole),
    SavedWhole(u"Size current", 0, kAnyWhole),
    SavedAnyWhole(u"Hex X"),
    SavedAnyWhole(u"Hex Y"),
    SavedAnyWhole(u"Player unit hex X"),
    SavedAnyWhole(u"Player unit hex Y"),
    SavedAnyWhole(u"Enemy unit hex X"),
    SavedAnyWhole(u"Enemy unit hex Y"),
};
// Field 0, the node ID, must differ on every line of a saved table.
constexpr std::size_t kNodeKey[] = {0};
constexpr sSavedLine kSeaNodeLines[] = {{.fields = kSeaNodeFields, .unique = kNodeKey}};
// An edge line needs a from node, a to node, and a passage hex's x and y.
constexpr std::size_t kSeaEdgeFields = 4;
// Lines of 5 characters or fewer are skipped unread, as are lines starting with '#'.
constexpr std::size_t kShortestEdgeLine = 5;

// A port size below 0 is read as 0, with a warning.
std::int32_t PortSize(const std::vector<std::u16string>& fields, std::size_t i, std::u16string_view path, int line) {
  // For example, -3 is logged and read as 0, while 0 and above pass unchanged.
  const std::int32_t value = FieldInt(fields, i);
  if (value >= 0) return value;
  LogValueOutOfRange(u"Sea node port size", value, path, line);
  return 0;
}

// Marks one of a node's hexes, or warns when it lies off the map.
void MarkHex(cMap& map, int x, int y, const sWezelGrafuMorz& node, bool setSeaZone, std::u16string_view warning) {
  // A hex off the map only logs the warning with the node's name and ID, and nothing is marked.
  if (!map.IsInside(x, y)) {
    LogFormat(warning, node.name, node.id);
    return;
  }
  sHex* hex = map.GetHex(x, y);
  // A marker of 0 means no node, which the port-city check at the end of LoadNodes relies on.
  hex->seaNodeMarker = static_cast<std::uint16_t>(node.id);
  // Only the marker hexes of port nodes get a sea zone; the main hex never does.
  if (setSeaZone) hex->seaZone = static_cast<std::uint16_t>(node.id);
}

}  // namespace

// Its header, as the writer writes it.
const sSavedTable kSeaNodesFields{
    .file = u"sea_nodes.csv", .lines = kSeaNodeLines};

// The map and cities must be loaded first, because names fall back to city names and every port
// city needs a marked hex.
void cSeaGraph::LoadNodes(cGame& game, std::u16string_view folderTemplate) {
  const std::u16string path = FolderFilePath(folderTemplate, u"sea_nodes.csv");
  cCsvReader reader = OpenTable(kOpeningSeaNodesLine, path);
  cMap& map = *game.map;
  nodes.clear();
  cTableRows table(reader, kSeaNodeRow, path, game.loadedGame == 1);
  while (table.Next()) {
    const auto& f = table.fields();
    const int line = table.line();
    sWezelGrafuMorz node;
    node.id = FieldInt(f, 0);
    node.x = FieldInt(f, 4);
    node.y = FieldInt(f, 5);
    node.name = f[1].substr(0, kSeaNodeNameLength);
    // A name of "-" takes the name of the city on the main hex, cut to kSeaNodeNameLength. Off the
    // map, or with no city there, it stays "-".
    if (node.name == u"-" && map.IsInside(node.x, node.y)) {
      if (const cCity* city = map.GetHex(node.x, node.y)->city) node.name = city->name.substr(0, kSeaNodeNameLength);
    }
    node.maxPortSize = PortSize(f, 2, path, line);
    // The current size is capped by the largest size, so a largest size of 3 and a current size of
    // 5 give 3.
    node.portSize = std::min(PortSize(f, 3, path, line), node.maxPortSize);
    // The type follows the current size, so a port whose size is 0 counts as open sea and gets no
    // sea zone.
    node.type = node.portSize == 0 ? kSeaNodeOpenSea : kSeaNodePort;
    node.playerMarkerX = FieldInt(f, 6);
    node.playerMarkerY = FieldInt(f, 7);
    node.enemyMarkerX = FieldInt(f, 8);
    node.enemyMarkerY = FieldInt(f, 9);
    nodes.push_back(std::move(node));
    const sWezelGrafuMorz& added = nodes.back();
    // Each row's ID must equal its position, so the third row must hold ID 3. This is what lets
    // GetNode(id - 1) find a node, and any mismatch ends the game.
    const int expected = NodeCount();
    if (added.id != expected) {
      LogFormat(u"ERROR. Sea node %i has ID=%i (should be equal!)", expected, added.id);
      ExitDestroyingGame(1);
    }
    const bool port = added.type == kSeaNodePort;
    MarkHex(map, added.x, added.y, added, false, u"WARNING. Main hex for sea node %s (ID=%i) is placed outside the map!");
    MarkHex(map, added.playerMarkerX, added.playerMarkerY, added, port,
            u"WARNING. Player unit in sea node %s (ID=%i) is placed outside the map!");
    MarkHex(map, added.enemyMarkerX, added.enemyMarkerY, added, port,
            u"WARNING. Enemy unit in sea node %s (ID=%i) is placed outside the map!");
  }
  // Every port city is checked before exiting, so each one lacking a marked hex is logged.
  bool portWithoutNode = false;
  for (const auto& city : game.cities) {
    if (!IsPort(*city)) continue;
    if (map.IsInside(city->x, city->y) && map.GetHex(city->x, city->y)->seaNodeMarker != 0) continue;
    LogFormat(u"ERROR. There is no sea node for port city %s (%i, %i)", city->name, city->x, city->y);
    portWithoutNode = true;
  }
  if (portWithoutNode) ExitDestroyingGame(1);
  // Runs only once every node has been read and checked.
  SetSeaGraphAccess(this);
}

// Edges come from the scenario folder only, and a missing file fails through FailMissingTable.
void cSeaGraph::LoadEdges(std::u16string_view scenarioName) {
  const std::u16string path = ScenarioFilePath(scenarioName, u"sea_edges.csv");
  LogLine(kOpeningSeaEdgesLine);
  LogLine(path);
  const std::optional<std::string> bytes = ReadTextFile(ResolveGamePath(path));
  if (!bytes) FailMissingTable(path);
  LogLine(kOpenOkLine);
  int lineNumber = 0;
  for (const sTextLine& line : NonEmptyTextLines(*bytes)) {
    lineNumber = line.number;
    if (line.text.size() <= kShortestEdgeLine || line.text[0] == '#') continue;
    const std::vector<std::string_view> tokens = SplitTokens(line.text);
    if (tokens.size() < kSeaEdgeFields) {
      LogFormat(u"WARNING: Sea edge at line %i of %s has fewer than 4 fields; skipped", lineNumber, path);
      continue;
    }
    const int from = ParseLeadingInt(tokens[0]);
    sSeaEdge edge{ParseLeadingInt(tokens[1]), ParseLeadingInt(tokens[2]), ParseLeadingInt(tokens[3])};
    // An unknown node skips only this line, whereas a bad ID in the node table ends the game.
    if (!IsNodeId(from) || !IsNodeId(edge.toNode)) {
      LogFormat(u"ERROR: Sea edge from node %i to node %i at line %i of %s: there's no such sea node; skipped", from,
                edge.toNode, lineNumber, path);
      continue;
    }
    // A passage x of -1 means no passage hex. A passage hex off the map is kept and only warned
    // of.
    if (edge.passageX != -1 && !(gGame && gGame->map && gGame->map->IsInside(edge.passageX, edge.passageY))) {
      LogFormat(u"WARNING: Sea edge from node %i to node %i has its passage hex (%i, %i) outside the map; it is "
                u"never passable",
                from, edge.toNode, edge.passageX, edge.passageY);
    }
    // The edge goes only on the from node's list, so a two-way passage needs two lines.
    GetNode(from - 1).edges.push_back(edge);
  }
}

// Returns false before writing when the file cannot be opened; otherwise it returns what Commit
// reports.
bool WriteSeaNodes(const cSeaGraph& graph, std::u16string_view folder) {
  cTableWriter writer(SaveFilePath(folder, u"sea_nodes.csv"));
  if (!writer.ok()) return false;
  writer.Write(kSeaNodesHeader);
  for (const sWezelGrafuMorz& n : graph.nodes) {
    // The name is passed through SanitizeFieldText before it is written as field 1.
    writer.Write(Format(kSeaNodeRow, n.id, SanitizeFieldText(n.name), n.maxPortSize,
                        n.portSize, n.x, n.y, n.playerMarkerX, n.playerMarkerY, n.enemyMarkerX, n.enemyMarkerY));
  }
  return writer.Commit();
}

}  // namespace tr
