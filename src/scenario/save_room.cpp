#include "scenario/save_room.h"

#include "foundation/console_log.h"
#include "foundation/file_budgets.h"
#include "foundation/file_read.h"
#include "foundation/format.h"
#include "scenario/ai_data_file.h"
#include "scenario/airship_attacks_file.h"
#include "scenario/cities_file.h"
#include "scenario/city_info_files.h"
#include "scenario/commanders_file.h"
#include "scenario/countries_file.h"
#include "scenario/saved_fields.h"
#include "scenario/table_writer.h"
#include "scenario/topography_file.h"
#include "scenario/unit_names_file.h"
#include "turn/convoy.h"
#include "turn/sea_graph.h"
#include "world/city.h"
#include "world/gra.h"
#include "world/relations.h"

namespace tr {
namespace {

// Never written: the rehearsal keeps what the writers give.
constexpr std::u16string_view kRehearsedFolder = u"data\\save\\(room)";

struct sFixedTable {
  const sSavedTable* table;
  // What each of its lines stands for, in the author's words.
  std::u16string_view lines;
  bool (*write)(const cGame& game, std::u16string_view folder);
  // The cells of its list field play adds to rows written shorter now.
  std::uint64_t (*cellsToCome)(const cGame& game) = nullptr;
};

// A city's cell for each country, filled by the rules as they first reach it.
template <typename Cells>
std::uint64_t CityCellsToCome(const cGame& game, Cells cCity::*cells) {
  std::uint64_t missing = 0;
  const auto countries = static_cast<std::size_t>(game.CountryCount());
  for (const auto& city : game.cities) {
    const std::size_t held = ((*city).*cells).size();
    if (held < countries) missing += countries - held;
  }
  return missing;
}

// The tables whose lines the scenario fixes: one for each city, country,
// pair of countries, sea node or report, whatever play does to their
// values; and the scenario's own commanders and convoys, to which events and
// the rules add only while their tables hold a line more at its widest
// (scenario/table_room.h). The units' tables grow in play and are held by
// the caps their budgets are made for; the rest start empty or nearly.
const sFixedTable kFixedTables[] = {
    {&kAiDataFields, u"lines of the computer players' settings",
     [](const cGame& g, std::u16string_view f) { return WriteAIData(g, f); }},
    {&kCitiesFields, u"cities", [](const cGame& g, std::u16string_view f) { return WriteCities(g, f); }},
    {&kSeaNodesFields, u"sea nodes",
     [](const cGame& g, std::u16string_view f) { return WriteSeaNodes(g.seaGraph, f); }},
    {&kCitiesSupplyInfoFields, u"cities",
     [](const cGame& g, std::u16string_view f) { return WriteCitiesSupplyInfo(g, f); },
     [](const cGame& g) { return CityCellsToCome(g, &cCity::supplyInfo); }},
    {&kCitiesConvoyInfoFields, u"cities",
     [](const cGame& g, std::u16string_view f) { return WriteCitiesConvoyInfo(g, f); },
     [](const cGame& g) { return CityCellsToCome(g, &cCity::convoyInfo); }},
    {&kCommandersFields, u"commanders", [](const cGame& g, std::u16string_view f) { return WriteCommanders(g, f); }},
    {&kConvoysFields, u"convoys", [](const cGame& g, std::u16string_view f) { return WriteConvoys(g, f); }},
    {&kCountriesFields, u"countries", [](const cGame& g, std::u16string_view f) { return WriteCountries(g, f); }},
    {&kLossesFields, u"countries", [](const cGame& g, std::u16string_view f) { return WriteLosses(g, f); }},
    {&kRelationsFields, u"countries", [](const cGame& g, std::u16string_view f) { return WriteRelations(g, f); }},
    {&kTopographyFields, u"lines of countries' areas",
     [](const cGame& g, std::u16string_view f) {
       return g.strategicMovement && WriteTopography(f, *g.strategicMovement, g.countries);
     }},
    {&kUnitNamesFields, u"lines of unit names",
     [](const cGame& g, std::u16string_view f) { return WriteUnitNames(g, f); }},
    {&kAirshipAttacksFields, u"airship attack reports",
     [](const cGame& g, std::u16string_view f) { return WriteAirshipAttacks(g, f); }},
};

}  // namespace

std::vector<sTableSaveRoom> MeasuredSaveRooms(const cGame& game) {
  std::vector<sTableSaveRoom> rooms;
  const cTableRehearsal rehearsal;
  for (const sFixedTable& fixed : kFixedTables) {
    if (!fixed.write(game, kRehearsedFolder)) continue;
    sSavedRoom room = WidestSavedTable(*fixed.table, rehearsal.Written(fixed.table->file));
    if (fixed.cellsToCome != nullptr) {
      const sSavedField& cell = fixed.table->lines.front().fields.back();
      const std::uint64_t toCome = fixed.cellsToCome(game) * (WidestWritten(cell) + 1);
      room.bytes += toCome;
      room.lineBytes += toCome;
      if (toCome > room.largestFieldBytes) {
        room.largestField = cell.name;
        room.largestFieldBytes = toCome;
      }
    }
    const std::uint64_t budget = FileBudgetOf(fixed.table->file, kTextFileBudget);
    // The lines that fit beside the rest of the table, each at the room its
    // lines take on average.
    const std::uint64_t rest = room.bytes - room.lineBytes;
    const std::uint64_t mostLines =
        room.lineBytes == 0 || budget <= rest ? 0 : (budget - rest) * room.lines / room.lineBytes;
    rooms.push_back({fixed.table->file, fixed.lines, room.lines, mostLines, room.largestField,
                     room.largestFieldBytes, room.bytes, budget});
  }
  return rooms;
}

std::vector<sTableSaveRoom> SaveRoomShortfalls(const cGame& game) {
  std::vector<sTableSaveRoom> shortfalls = MeasuredSaveRooms(game);
  std::erase_if(shortfalls, [](const sTableSaveRoom& room) { return room.bytes <= room.budget; });
  return shortfalls;
}

void CheckScenarioSaveRoom(const cGame& game) {
  const std::vector<sTableSaveRoom> shortfalls = SaveRoomShortfalls(game);
  if (shortfalls.empty()) return;
  for (const sTableSaveRoom& shortfall : shortfalls) {
    LogFormat(u"ERROR: the scenario %s has %lli %s; a save holds at most %lli of them, as play may write them "
              u"(%s would take up to %lli bytes in a save, more than the %lli a load of a save reads; its field %s "
              u"grows the most, by %lli bytes); the scenario is not started",
              game.scenarioName, static_cast<long long>(shortfall.lines), shortfall.what,
              static_cast<long long>(shortfall.mostLines), shortfall.file, static_cast<long long>(shortfall.bytes),
              static_cast<long long>(shortfall.budget), shortfall.field, static_cast<long long>(shortfall.fieldBytes));
  }
  ExitDestroyingGame(1);
}

}  // namespace tr
