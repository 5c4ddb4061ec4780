/*
 * Reads and writes the naval units table. LoadNavalUnits replaces game.navalUnits with one
 * cJednostkaMorska per accepted row: it skips rows of unknown type or out-of-range ID, refuses
 * duplicate IDs, clamps HP and links each ship's commander. WriteNavalUnits writes the header,
 * then the ships of game.navalUnits after the on-map line, then those of game.navalReserve after
 * the in-reserve line. The loader and the writer share kRow's column order through AppendRow.
 */
#include "scenario/naval_units_file.h"

#include <memory>

#include "foundation/console_log.h"
#include "foundation/format.h"
#include "foundation/log_bound.h"
#include "scenario/saved_fields.h"
#include "scenario/scenario_constants_layout.h"
#include "scenario/scenario_paths.h"
#include "scenario/table_reader.h"
#include "scenario/table_writer.h"
#include "scenario/unit_file_checks.h"
#include "units/unit.h"
#include "world/gra.h"
#include "world/hex.h"
#include "world/load_checks.h"
#include "world/value_limits.h"

namespace tr {
namespace {

constexpr std::u16string_view kHeader =
    u"#Naval units\n#ID;Name;Country ID;Type;Fleet ID;HP;Max HP;Commander ID (-1 = no commander assigned);In "
    u"reserve [0=false 1=true];Shore bombardment done? [0=false 1=true];Airstrike done? [0=false 1=true];Available "
    u"in turns;Recon done? [0=false 1=true] ;Can be repaired? [0=false 1=true]\n";
// Fourteen fields, one for each entry of kNavalFields. Each row opens with its line break, so the
// last row of a block ends without one.
constexpr std::u16string_view kRow = u"\n%i;%s;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;";

// The row as kRow writes it, in the code page's bytes, appended to `row`.
void AppendRow(std::string& row, const cJednostkaMorska& s, int fleetId, int commanderId) {
  // The line break comes first, as in kRow, so rows can be appended back to back.
  row += "\r\n";
  AppendSavedWhole(row, s.id);
  AppendSavedName(row, s.name);
  // The values follow the header's columns from Country ID on. The fleet and commander numbers
  // come from the caller, so a reserve ship can be written with -1 for both.
  for (const int value : {static_cast<int>(s.owner), static_cast<int>(s.type), fleetId, s.hitPoints, s.maxHitPoints, commanderId, s.inReserve ? 1 : 0,
                          s.shoreBombardmentDone ? 1 : 0, s.airstrikeDone ? 1 : 0, s.availableInTurns,
                          s.reconDone ? 1 : 0, s.canBeRepaired ? 1 : 0}) {
    AppendSavedWhole(row, value);
  }
}

// A ship's country exists (or the load stops) and its type is a ship type.
// A ship on the map names the fleet that holds it (or the load stops), a
// ship in reserve none (-1).
constexpr sSavedField kNavalFields[] = {
    SavedWhole(u"ID", 0, kMaxObjectNumber),
    SavedText(u"Name", kNameBytes),
    SavedWhole(u"Country ID", 1, kMaxCountryNumber),
    SavedWhole(u"Type", kAircraftCarrier, kAmphibiousShip),
    SavedWhole(u"Fleet ID", -1, kMaxObjectNumber),
    SavedWhole(u"HP", 0, kMaxTurnCount),
    SavedWhole(u"Max HP", 0, kMaxTurnCount),
    SavedWhole(u"Commander ID", -1, kMaxObjectNumber),
    SavedSwitch(u"In reserve"),
    SavedSwitch(u"Shore bombardment done?"),
    SavedSwitch(u"Airstrike done?"),
    SavedWhole(u"Available in turns", 0, kMaxTurnCount),
    SavedSwitch(u"Recon done?"),
    SavedSwitch(u"Can be repaired?"),
};
// Field 0, the ID, is the column whose values must not repeat within the table.
constexpr std::size_t kNavalKey[] = {0};
constexpr sSavedLine kNavalLines[] = {{.fields = kNavalFields, .unique = kNavalKey}};

}  // namespace

// The ships on the map follow the header and its "#On map" line, those in
// reserve the "#In reserve" line.
const sSavedTable kNavalUnitsFields{
    .file = u"naval_units.csv", .lines = kNavalLines};


void LoadNavalUnits(cGame& game, std::u16string_view folder_template) {
  const std::u16string path = FolderFilePath(folder_template, u"naval_units.csv");
  cCsvReader reader = OpenTable(kOpeningNavalUnitsLine, path);
  // The list is cleared first, so a load replaces the ships rather than adding to them.
  game.navalUnits.clear();
  cGivenNumbers used(u"naval unit", path);
  cTableRows table(reader, kRow, path, game.loadedGame == 1);
  while (table.Next()) {
    const auto& f = table.fields();
    const int line = table.line();
    // The type is checked before the ID, so a row of unknown type is skipped whatever number it
    // holds.
    const std::int32_t type = FieldInt(f, 3);
    if (!IsKnownTypeOf(kCategoryNaval, type)) {
      LogValueOutOfRange(u"Naval unit type", type, path, line);
      continue;
    }
    const std::int32_t id = FieldInt(f, 0);
    if (id < 0 || id > kMaxObjectNumber) {
      LogRowOutOfRange(u"Naval unit ID", id, path, line);
      continue;
    }
    // Transports and fleets find their ships by number: a second ship with it would be lost to both.
    if (!used.Give(id, line)) RefuseDamagedTable(path, line, Format(u"has the naval unit ID %i a second time", id));
    auto ship = std::make_unique<cJednostkaMorska>();
    ship->id = id;
    ship->fileLine = line;
    ship->name = CutName(f[1]);
    ship->owner = FieldInt(f, 2);
    ship->SetType(type);
    ship->fleetId = FieldInt(f, 4);
    // Summed over a fleet's ships.
    ship->hitPoints = FieldIntIn(f, 5, 0, kMaxTurnCount, 0, u"HP", path, line);
    ship->maxHitPoints = FieldIntIn(f, 6, 0, kMaxTurnCount, 0, u"Max HP", path, line);
    // For example, HP 12 with Max HP 10 refuses a saved table; a scenario only logs a warning and
    // gets HP 10.
    if (ship->hitPoints > ship->maxHitPoints) {
      if (ReadingSavedTable(path)) {
        RefuseDamagedTable(path, line, Format(u"has HP %i above Max HP %i", ship->hitPoints, ship->maxHitPoints));
      }
      LogAboutFile(path,
                   u"WARNING: HP (%i) above Max HP (%i) in %s at line %i (counting from 1); %i used",
                   ship->hitPoints, ship->maxHitPoints, path, line, ship->maxHitPoints);
      ship->hitPoints = ship->maxHitPoints;
    }
    // The raw commander number is kept here because the reserve check below needs it after
    // commanderId is set to -1.
    const std::int32_t commanderId = FieldInt(f, 7);
    ship->attachedCommander = CommanderOfUnitRow(game, commanderId, path, line);
    ship->commanderId = -1;
    ship->inReserve = FieldSwitch(f, 8, path, line);
    // A ship in reserve leaves its fleet and commander as it is read: the
    // game writes one with neither.
    if (ship->inReserve && ReadingSavedTable(path) && (ship->fleetId != -1 || commanderId != -1)) {
      RefuseDamagedTable(path, line,
                         Format(u"has a ship in reserve with the fleet ID=%i and the commander ID=%i, where the game "
                                u"writes -1 for both",
                                ship->fleetId, commanderId));
    }
    ship->shoreBombardmentDone = FieldSwitch(f, 9, path, line);
    ship->airstrikeDone = FieldSwitch(f, 10, path, line);
    ship->availableInTurns = FieldIntIn(f, 11, 0, kMaxTurnCount, 0, u"Available in turns", path, line);
    ship->reconDone = FieldSwitch(f, 12, path, line);
    ship->canBeRepaired = FieldSwitch(f, 13, path, line);
    LogFormat(u"Naval unit %s (ID=%i CountryID=%i) added", ship->name, ship->id, ship->owner);
    // The back-link is set before the move; ship.get() still points to the same ship once the
    // vector owns it.
    if (ship->attachedCommander) ship->attachedCommander->headquarters = ship.get();
    game.navalUnits.push_back(std::move(ship));
  }
}

// Returns false if the file cannot be opened for writing, otherwise whatever Commit returns.
bool WriteNavalUnits(const cGame& game, std::u16string_view folder) {
  cTableWriter writer(SaveFilePath(folder, u"naval_units.csv"));
  if (!writer.ok()) return false;
  writer.Write(kHeader);
  writer.Write(kOnMapLine);
  std::string rows;
  for (const auto& ship : game.navalUnits) {
    // A ship linked to a fleet writes that fleet's current ID; an unlinked one writes the fleetId
    // it was read with.
    AppendRow(rows, *ship, ship->fleet ? ship->fleet->id : ship->fleetId,
              ship->attachedCommander ? ship->attachedCommander->id : -1);
  }
  writer.WriteBytes(rows);
  // Ends the last on-map row, so the in-reserve line starts on a line of its own.
  writer.Write(u"\n");
  writer.Write(kInReserveLine);
  rows.clear();
  // Reserve ships are written with -1 for fleet and commander, which is exactly what the loader
  // requires of a saved reserve ship.
  for (const auto& ship : game.navalReserve) AppendRow(rows, *ship, -1, -1);
  writer.WriteBytes(rows);
  return writer.Commit();
}

}  // namespace tr
