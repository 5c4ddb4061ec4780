// A save of the sample as the game writes it, changed in one place the way a
// received save can be: every change is refused at load, or mended, with a
// line that names the file and the row; none loads without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ai/autoplay.h"
#include "ai/country_ai.h"
#include "events/zdarzenia.h"
#include "foundation/fast_digest.h"
#include "foundation/fatal.h"
#include "foundation/format.h"
#include "foundation/file_budgets.h"
#include "foundation/file_read.h"
#include "foundation/file_write.h"
#include "foundation/log_bound.h"
#include "foundation/random.h"
#include "foundation/text.h"
#include "hostile_save.h"
#include "scenario/save_game.h"
#include "scenario/save_manifest.h"
#include "scenario/scenario_info.h"
#include "support/game_run_scope.h"
#include "support/log_capture.h"
#include "support/scenario_corruption.h"
#include "support/temp_dir.h"
#include "turn/game_steps.h"
#include "world/commander.h"
#include "world/game_start.h"
#include "world/gra.h"
#include "world/scenario_check.h"

namespace tr {
namespace {
using test::HostileSave;
using test::HostileSaveCase;
using test::kScenario;
using test::Replace;
using test::Set;
using test::sHostileCase;
using test::sMapFile;
using test::sTable;
using test::Text;
namespace fs = std::filesystem;

// Each value instantiated below runs through Check(): a case name, a function that changes the
// copied save and returns the log text to expect, and a flag that every case in this list sets to
// true.
TEST_P(HostileSaveCase, IsRefusedOrMendedWithALineNamingTheFile) { Check(); }

// The refusal of the file at the line (counting from 1), for what it holds.
std::u16string Refusal(const std::u16string& folder, const char* file, std::size_t line, const std::u16string& what) {
  return u"ERROR: " + folder + u"\\" + Text(file) + u" at line " + Text(std::to_string(line)) +
         u" (counting from 1) " + what +
         u"; the game writes the files of a saved game whole, so the file is damaged and the game is not loaded";
}

// The refused case of these lines added at the end of the save's air recon
// file, its log line going on from the file's name with what.
sHostileCase ReconLinesAdded(const char* name, std::string lines, std::u16string what) {
  // The lambda captures lines and what by value because it runs later, in Check, after this
  // function has returned. Its expected text stops at the file name, so each caller's what must
  // begin with " at line".
  return {name,
          [lines, what](const fs::path& save, const std::u16string& folder) {
            Replace(save / "airrecon_units.csv", [&](const std::string& text) { return text + lines; });
            return u"ERROR: " + folder + u"\\airrecon_units.csv" + what;
          },
          true};
}

// The name generator returns each case's own name, so every case runs as a separate test. The
// names must therefore be unique and hold only letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Sample, HostileSaveCase,
    testing::Values(
        sHostileCase{"LandUnitOfNoCountry",
                     [](const fs::path& save, const std::u16string& folder) {
                       // The table is read before Set changes the file. The name, ID and line
                       // number in the message are therefore the row's values as the game wrote
                       // them.
                       const sTable units(save / "land_units.csv");
                       // Fields are counted from 0 here. Field 2 of a land-unit row holds its
                       // country, and 99 is a country the message says does not exist.
                       Set(save, "land_units.csv", 0, 2, "99");
                       // data[r] holds the 0-based file line of data row r, so adding 1 gives the
                       // line as the log counts it.
                       return u"ERROR: land unit " + Text(units.Field(0, 1)) + u" (ID=" + Text(units.Field(0, 0)) +
                              u") in " + folder + u"\\land_units.csv at line " +
                              Text(std::to_string(units.data[0] + 1)) +
                              u" (counting from 1) names country 99, which does not exist; the game is not loaded";
                     },
                     true},
        sHostileCase{"AirUnitOfNoCountry",
                     [](const fs::path& save, const std::u16string&) {
                       // The expected text is only a fragment starting at the backslash before the
                       // file name. The folder is therefore unused, and the unit's name is not
                       // checked.
                       Set(save, "air_units.csv", 0, 2, "99");
                       return u"\\air_units.csv at line " +
                              Text(std::to_string(sTable(save / "air_units.csv").data[0] + 1)) +
                              u" (counting from 1) names country 99, which does not exist";
                     },
                     true},
        sHostileCase{"CommanderOfAnotherCountry",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable units(save / "land_units.csv");
                       const sTable commanders(save / "commanders.csv");
                       // A value of "-1" in field 15 marks a land unit that has no commander. The
                       // case gives that unit a commander so that no other unit is already holding
                       // him.
                       const auto unit = units.Find([&](std::size_t r) { return units.Field(r, 15) == "-1"; });
                       EXPECT_TRUE(unit.has_value());
                       // The commander's field 2 is compared with the unit's field 2, so the
                       // commander chosen belongs to a different country than the unit.
                       const auto foreign = commanders.Find(
                           [&](std::size_t r) { return commanders.Field(r, 2) != units.Field(*unit, 2); });
                       EXPECT_TRUE(foreign.has_value());
                       // The unit's commander field receives the foreign commander's ID from field
                       // 0. Everything the message quotes comes from the tables as they were read
                       // before this change.
                       Set(save, "land_units.csv", *unit, 15, commanders.Field(*foreign, 0));
                       return u"ERROR: " + folder + u"\\land_units.csv at line " +
                              Text(std::to_string(units.data[*unit] + 1)) + u" (counting from 1) gives land unit " +
                              Text(units.Field(*unit, 1)) + u" (ID=" + Text(units.Field(*unit, 0)) + u") of country " +
                              Text(units.Field(*unit, 2)) + u" commander " + Text(commanders.Field(*foreign, 1)) +
                              u" (ID=" + Text(commanders.Field(*foreign, 0)) + u") of country " +
                              Text(commanders.Field(*foreign, 2)) + u"; the game writes the files";
                     },
                     true},
        sHostileCase{"OneCommanderOnTwoUnits",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable units(save / "land_units.csv");
                       const sTable commanders(save / "commanders.csv");
                       // Picks the first land unit that has a commander. That unit stays the one
                       // the log names as already holding him.
                       const auto led = units.Find([&](std::size_t r) { return units.Field(r, 15) != "-1"; });
                       EXPECT_TRUE(led.has_value());
                       // A later unit of the same country names him too: the first keeps him.
                       const auto other = units.Find([&](std::size_t r) {
                         // r > *led makes the second unit come after the led one in file order, so
                         // the load meets the led unit first.
                         return r > *led && units.Field(r, 15) == "-1" && units.Field(r, 2) == units.Field(*led, 2);
                       });
                       EXPECT_TRUE(other.has_value());
                       // The ID is copied out before Set, and the same ID is used both to find the
                       // commander's row and to write the second unit's field 15.
                       const std::string id = units.Field(*led, 15);
                       const auto commander = commanders.Find([&](std::size_t r) { return commanders.Field(r, 0) == id; });
                       EXPECT_TRUE(commander.has_value());
                       Set(save, "land_units.csv", *other, 15, id);
                       return u"ERROR: " + folder + u"\\land_units.csv at line " +
                              Text(std::to_string(units.data[*other] + 1)) + u" (counting from 1) gives land unit " +
                              Text(units.Field(*other, 1)) + u" (ID=" + Text(units.Field(*other, 0)) +
                              u") commander " + Text(commanders.Field(*commander, 1)) + u" (ID=" + Text(id) +
                              u"), who already leads unit " + Text(units.Field(*led, 1)) + u" (ID=" +
                              Text(units.Field(*led, 0)) + u"); the game writes the files";
                     },
                     true},
        sHostileCase{"OneCommanderOnALandAndAnAirUnit",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable units(save / "land_units.csv");
                       const sTable air(save / "air_units.csv");
                       const sTable commanders(save / "commanders.csv");
                       // The inner Find returns an optional, and && converts it to bool by
                       // has_value. The land unit chosen is therefore one whose country also has
                       // at least one air unit.
                       const auto led = units.Find([&](std::size_t r) {
                         return units.Field(r, 15) != "-1" &&
                                air.Find([&](std::size_t a) { return air.Field(a, 2) == units.Field(r, 2); });
                       });
                       EXPECT_TRUE(led.has_value());
                       // The land unit comes first and keeps him, whatever the files' order.
                       const auto plane = air.Find([&](std::size_t r) { return air.Field(r, 2) == units.Field(*led, 2); });
                       const std::string id = units.Field(*led, 15);
                       const auto commander = commanders.Find([&](std::size_t r) { return commanders.Field(r, 0) == id; });
                       EXPECT_TRUE(commander.has_value());
                       // Field 8 of an air-unit row holds its commander, and it now names the same
                       // commander as the land unit.
                       Set(save, "air_units.csv", *plane, 8, id);
                       return u"ERROR: " + folder + u"\\air_units.csv at line " +
                              Text(std::to_string(air.data[*plane] + 1)) + u" (counting from 1) gives air unit " +
                              Text(air.Field(*plane, 1)) + u" (ID=" + Text(air.Field(*plane, 0)) + u") commander " +
                              Text(commanders.Field(*commander, 1)) + u" (ID=" + Text(id) +
                              u"), who already leads unit " + Text(units.Field(*led, 1)) + u" (ID=" +
                              Text(units.Field(*led, 0)) + u"); the game writes the files";
                     },
                     true},
        sHostileCase{"LeadingCommanderSavedAsFree",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable units(save / "land_units.csv");
                       const sTable commanders(save / "commanders.csv");
                       const auto led = units.Find([&](std::size_t r) { return units.Field(r, 15) != "-1"; });
                       EXPECT_TRUE(led.has_value());
                       const std::string id = units.Field(*led, 15);
                       const auto commander = commanders.Find([&](std::size_t r) { return commanders.Field(r, 0) == id; });
                       EXPECT_TRUE(commander.has_value());
                       // Field 6 of a commander row holds his state. The message expects 2 for a
                       // commander who leads a unit, and 0 is written in its place.
                       Set(save, "commanders.csv", *commander, 6, "0");
                       return u"ERROR: " + folder + u"\\commanders.csv at line " +
                              Text(std::to_string(commanders.data[*commander] + 1)) + u" (counting from 1) gives commander " +
                              Text(commanders.Field(*commander, 1)) + u" (ID=" + Text(id) + u"), who leads unit " +
                              Text(units.Field(*led, 1)) + u" (ID=" + Text(units.Field(*led, 0)) +
                              u"), the state 0, not 2; the game writes the files";
                     },
                     true},
        // A unit naming a commander the save lacks.
        sHostileCase{"CommanderTheSaveLacks",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable ships(save / "naval_units.csv");
                       // Field 7 of a naval-unit row names its commander. ID 777 matches no row of
                       // commanders.csv.
                       Set(save, "naval_units.csv", 0, 7, "777");
                       return u"ERROR: " + folder + u"\\naval_units.csv at line " +
                              Text(std::to_string(ships.data[0] + 1)) +
                              u" (counting from 1) names the commander ID=777, which the save does not hold";
                     },
                     true},
        sHostileCase{"TwoShipsWithOneNumber",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable ships(save / "naval_units.csv");
                       // Row 1 is given row 0's ID. The repeat is reported at row 1's line, and
                       // row 0's line is given as the first occurrence.
                       Set(save, "naval_units.csv", 1, 0, ships.Field(0, 0));
                       return Refusal(folder, "naval_units.csv", ships.data[1] + 1,
                                      u"repeats the line with field 1 (ID) " + Text(ships.Field(0, 0)) + u", first at line " +
                                          Text(std::to_string(ships.data[0] + 1)) +
                                          u", where the game writes one line for each");
                     },
                     true},
        sHostileCase{"ShipAboveItsHitPoints",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable ships(save / "naval_units.csv");
                       // The message quotes Max HP from field 6 as read before the change. The
                       // case depends on the first ship's Max HP being below 100.
                       Set(save, "naval_units.csv", 0, 5, "100");
                       return Refusal(folder, "naval_units.csv", ships.data[0] + 1,
                                      u"has HP 100 above Max HP " + Text(ships.Field(0, 6)));
                     },
                     true},
        sHostileCase{"ShipInAnotherCountrysFleet",
                     [](const fs::path& save, const std::u16string&) {
                       const sTable ships(save / "naval_units.csv");
                       const sTable fleets(save / "fleets.csv");
                       // Picks a fleet whose country (field 2) is not the first ship's country.
                       const auto foreign = fleets.Find([&](std::size_t r) { return fleets.Field(r, 2) != ships.Field(0, 2); });
                       EXPECT_TRUE(foreign.has_value());
                       // Field 4 of a ship row names its fleet, given by the fleet's ID from field
                       // 0.
                       Set(save, "naval_units.csv", 0, 4, fleets.Field(*foreign, 0));
                       return u"names fleet " + Text(fleets.Field(*foreign, 1)) + u" (ID=" +
                              Text(fleets.Field(*foreign, 0)) + u") of country " + Text(fleets.Field(*foreign, 2)) +
                              u"; the game is not loaded";
                     },
                     true},
        sHostileCase{"WarDeclaredOneWay",
                     [](const fs::path& save, const std::u16string& folder) {
                       // Row 0 is country 1's row. The relation with country b sits at field b +
                       // 1, and "1" is the value this case reads as war.
                       const sTable relations(save / "relations.csv");
                       // Country 1's row: its first war, ended on its side only.
                       for (int b = 1; b <= 20; ++b) {
                         // Only countries 1 to 20 are tried. The first b found at war is used, and
                         // the loop returns at once after that.
                         if (relations.Field(0, b + 1) != "1") continue;
                         Set(save, "relations.csv", 0, b + 1, "0");
                         return Refusal(folder, "relations.csv", relations.data[0] + 1,
                                        u"has country 1 at peace with country " + Text(std::to_string(b)) +
                                            u", which is at war with it");
                       }
                       // If country 1 has no war, the case fails, and "?" is returned only so that
                       // the lambda still yields a u16string.
                       ADD_FAILURE() << "country 1 is at war with no one";
                       return std::u16string(u"?");
                     },
                     true},
        sHostileCase{"NoRelations",
                     [](const fs::path& save, const std::u16string& folder) {
                       // The whole file is emptied, header included. The refusal then names the
                       // file with no line number.
                       Replace(save / "relations.csv", [](const std::string&) { return std::string(); });
                       return u"ERROR: " + folder + u"\\relations.csv is empty; the game writes the files of a saved "
                                                    u"game whole, so the file is damaged and the game is not loaded";
                     },
                     true},
        sHostileCase{"RelationsOfCountryZero",
                     [](const fs::path& save, const std::u16string& folder) {
                       // Row 1's field 0 holds the row's country ID, which the message calls field
                       // 1 because it counts from 1. The value "0" is refused there.
                       Set(save, "relations.csv", 1, 0, "0");
                       return u"ERROR: " + folder + u"\\relations.csv at line " +
                              Text(std::to_string(sTable(save / "relations.csv").data[1] + 1)) +
                              u" (counting from 1) has \"0\" in field 1 (Country ID)";
                     },
                     true},
        sHostileCase{"LandUnitsCutInARow",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable units(save / "land_units.csv");
                       // cut is the 0-based file line of the middle data row. For example, with 10
                       // data rows it is data[5].
                       const std::size_t cut = units.data[units.data.size() / 2];
                       Replace(save / "land_units.csv", [&](const std::string& text) {
                         std::size_t at = 0;
                         // Each pass moves past one '\n', so after cut passes at is the start of
                         // 0-based line cut, which is line cut + 1 counted from 1.
                         for (std::size_t i = 0; i < cut; ++i) at = text.find('\n', at) + 1;
                         // Keeps only 40 bytes of that line and nothing after it, which leaves a
                         // truncated last row. The expected text stops at "has " so the count of
                         // fields that survive does not matter.
                         return text.substr(0, at + 40);
                       });
                       return u"ERROR: " + folder + u"\\land_units.csv at line " + Text(std::to_string(cut + 1)) +
                              u" (counting from 1) has ";
                     },
                     true},
        sHostileCase{"CommasForSemicolons",
                     [](const fs::path& save, const std::u16string& folder) {
                       Replace(save / "land_units.csv", [](std::string text) {
                         std::replace(text.begin(), text.end(), ';', ',');
                         return text;
                       });
                       return u"ERROR: " + folder + u"\\land_units.csv at line 3 (counting from 1) has 1 fields of "
                                                    u"the 33 of a row";
                     },
                     true},
        sHostileCase{"YearZero",
                     [](const fs::path& save, const std::u16string& folder) {
                       std::size_t line = 0;
                       Replace(save / "Info.ini", [&line](std::string text) {
                         // The value ends at '\r' because the file uses CRLF line ends. Only the
                         // first "GameYear" in the file is changed.
                         const std::size_t at = text.find("GameYear");
                         const std::size_t end = text.find('\r', at);
                         line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
                         // The lambda sets line while Replace runs, which is before the return
                         // below uses it, so Refusal receives the key's line.
                         return text.replace(at, end - at, "GameYear = 0");
                       });
                       return Refusal(folder, "Info.ini", line,
                                      u"gives \"0\" as the year of the game, where the game writes "
                                      u"a whole number from 1 to 100000");
                     },
                     true},
        sHostileCase{"NoScenarioName",
                     [](const fs::path& save, const std::u16string& folder) {
                       Replace(save / "Info.ini", [](std::string text) {
                         const std::size_t at = text.find("ScenarioName");
                         // Removes the ScenarioName line together with its '\n', so the key is
                         // gone entirely rather than left empty.
                         return text.replace(at, text.find('\n', at) + 1 - at, "");
                       });
                       return u"ERROR: " + folder + u"\\Info.ini has no Save/ScenarioName, the name of the folder of "
                                                    u"data\\scenarios the game belongs to";
                     },
                     true},
        sHostileCase{"TwoLandUnitsWithOneNumber",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable units(save / "land_units.csv");
                       // Row 1 takes row 0's ID. Because the table was read before the change,
                       // Field(1, 0) below is the ID that row 1 held before it was overwritten.
                       Set(save, "land_units.csv", 1, 0, units.Field(0, 0));
                       // The expected line comes from UnitStateNamesLostUnit, given the unit kind
                       // and the ID that no land row now holds.
                       return test::UnitStateNamesLostUnit(save, folder, "Land", units.Field(1, 0));
                     },
                     true},
        // A unit's points size the grids of its paths and ranges: a received
        // save holds them to what the scenario gives a unit.
        sHostileCase{"HugeActionPoints",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable units(save / "land_units.csv");
                       // Field 8 of a land-unit row holds its action points. The message gives 9
                       // as the largest number the scenario allows.
                       Set(save, "land_units.csv", 0, 8, "50000");
                       return Refusal(folder, "land_units.csv", units.data[0] + 1,
                                      u"has Action Points 50000, more than the scenario gives a unit (9)");
                     },
                     true},
        sHostileCase{"HexOfNoCountry",
                     [](const fs::path& save, const std::u16string& folder) {
                       sMapFile map(save / "map.qel");
                       // FindLand gives the column and row of a land hex in the map file.
                       const auto [x, y] = map.FindLand();
                       // Bytes 6, 7 and 8 of that hex's record are all set to 200. The message
                       // names them as controller, owner and original owner.
                       map.Byte(x, y, 6) = map.Byte(x, y, 7) = map.Byte(x, y, 8) = 200;
                       map.Write(save / "map.qel");
                       return u"ERROR: " + folder + u"\\map.qel gives hex (" + Text(std::to_string(x)) + u", " +
                              Text(std::to_string(y)) + u") controller 200, owner 200 and original owner 200, not all "
                                                        u"of them 0 or a country the save holds";
                     },
                     true},
        // A header giving a row fewer than the records would load the map without its last row.
        sHostileCase{"MapOfARowFewerThanItsHexes",
                     [](const fs::path& save, const std::u16string& folder) {
                       sMapFile map(save / "map.qel");
                       // Bytes 266 and 267 hold the header's row count with the low byte first.
                       // For example, a height of 50 becomes 49, written as bytes 49 and 0.
                       map.bytes[266] = static_cast<char>(map.height - 1);
                       // The message counts the excess as width × 37 bytes, that is, one row of
                       // records at 37 bytes per hex, which the smaller header leaves unread.
                       map.bytes[267] = static_cast<char>((map.height - 1) >> 8);
                       map.Write(save / "map.qel");
                       return u"ERROR: " + folder + u"\\map.qel holds " + Text(std::to_string(map.width * 37)) +
                              u" bytes past the " + Text(std::to_string(map.width)) + u" columns and " +
                              Text(std::to_string(map.height - 1)) +
                              u" rows of hexes its header gives, where the game writes none; the game writes the "
                              u"files of a saved game whole, so the file is damaged and the game is not loaded";
                     },
                     true},
        sHostileCase{"AutomaticEventOfNoEvent",
                     [](const fs::path& save, const std::u16string& folder) {
                       // The count of data rows is taken before the row is added. The added text
                       // has no leading line break, so it continues from the file's end.
                       const std::size_t lines = sTable(save / "auto_events.csv").data.size();
                       // Appends a row naming event 39999, an event the message says the scenario
                       // does not have.
                       Replace(save / "auto_events.csv", [](const std::string& text) { return text + "39999;1\r\n"; });
                       return u"ERROR: " + folder + u"\\auto_events.csv at line " +
                              Text(std::to_string(lines + 1)) +
                              u" (counting from 1) names event 39999, which the scenario does not have";
                     },
                     true},
        // What one table names that another does not hold: each refused at its line.
        sHostileCase{"UnitAboardAShipThatCannotCarryIt",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable units(save / "land_units.csv");
                       // Field 14 of a land-unit row names the ship carrying it. ID 999 is used as
                       // a ship that cannot carry the unit.
                       Set(save, "land_units.csv", 0, 14, "999");
                       return u"ERROR: " + folder + u"\\land_units.csv at line " +
                              Text(std::to_string(units.data[0] + 1)) + u" (counting from 1) puts land unit " +
                              Text(units.Field(0, 1)) + u" (ID=" + Text(units.Field(0, 0)) +
                              u") aboard the ship ID=999, which cannot carry it";
                     },
                     true},
        sHostileCase{"FleetNoShipNames",
                     [](const fs::path& save, const std::u16string& folder) {
                       // This counts every line of the file. The fleet is appended after "\r\n",
                       // so it lands on line lines + 1.
                       const std::size_t lines = sTable(save / "fleets.csv").lines.size();
                       Replace(save / "fleets.csv",
                               [](const std::string& text) { return text + "\r\n99;Ghost Fleet;3;1;0;0;5;1;-1;-1;1;"; });
                       return u"ERROR: " + folder + u"\\fleets.csv at line " + Text(std::to_string(lines + 1)) +
                              u" (counting from 1) holds fleet Ghost Fleet (ID=99), which no ship of naval_units.csv "
                              u"names";
                     },
                     true},
        sHostileCase{"SupplyRowOfNoCity",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable info(save / "cities_supply_info.csv");
                       // Fields 0 and 1 hold the row's hex X and Y, so this row now points at hex
                       // (0, 0).
                       Set(save, "cities_supply_info.csv", 0, 0, "0");
                       Set(save, "cities_supply_info.csv", 0, 1, "0");
                       return u"ERROR: " + folder + u"\\cities_supply_info.csv at line " +
                              Text(std::to_string(info.data[0] + 1)) + u" (counting from 1) names hex (0, 0), which "
                                                                       u"holds no city";
                     },
                     true},
        sHostileCase{"ConvoyRowOfACityTwice",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable info(save / "cities_convoy_info.csv");
                       // Row 1 gets row 0's X and Y, so two rows name the same city. The expected
                       // text ends at "(Hex X) " so it fits however the repeat is worded after
                       // that.
                       Set(save, "cities_convoy_info.csv", 1, 0, info.Field(0, 0));
                       Set(save, "cities_convoy_info.csv", 1, 1, info.Field(0, 1));
                       return u"ERROR: " + folder + u"\\cities_convoy_info.csv at line " +
                              Text(std::to_string(info.data[1] + 1)) + u" (counting from 1) repeats the line with field 1 (Hex X) ";
                     },
                     true},
        ReconLinesAdded("SpottedForNoCountry", "\r\nCountry;99;",
                        u" at line 2 (counting from 1) names in field 2 no country the save holds"),
        ReconLinesAdded("SpottedHexBeforeItsCountry", "\r\n0;0;",
                        u" at line 2 (counting from 1) gives a hex before any Country line"),
        ReconLinesAdded("SpottedHexWithoutAUnit", "\r\nCountry;1;\r\n0;0;",
                        u" at line 3 (counting from 1) names hex (0, 0), on which the save holds no unit"),
        sHostileCase{"AirshipReportForNoCountry",
                     [](const fs::path& save, const std::u16string& folder) {
                       Replace(save / "airship_attacks.csv", [](const std::string& text) {
                         // Each byte of the added text is followed by a zero byte, which is how
                         // UTF-16LE encodes ASCII. The appended line therefore matches a file
                         // stored in that form.
                         std::string wide = text;
                         for (const char c : std::string_view("\r\n99;report;")) wide += std::string{c, '\0'};
                         return wide;
                       });
                       return u"ERROR: " + folder + u"\\airship_attacks.csv at line 2 (counting from 1) names in "
                                                    u"field 1 no country the save holds";
                     },
                     true},
        sHostileCase{"ComputerSettingBeforeAnyCountry",
                     [](const fs::path& save, const std::u16string& folder) {
                       // The table is read before the insert. The new line takes the line number
                       // of the first "Country;" text, which the message assumes is the table's
                       // first data row.
                       const sTable data(save / "ai_data.csv");
                       Replace(save / "ai_data.csv", [](const std::string& text) {
                         std::string changed = text;
                         // Inserts a setting line just before the first Country line, so a setting
                         // now appears before any country has been named.
                         return changed.insert(changed.find("Country;"), "MakesSeaInvasions;1\r\n");
                       });
                       return u"ERROR: " + folder + u"\\ai_data.csv at line " + Text(std::to_string(data.data[0] + 1)) +
                              u" (counting from 1) gives MakesSeaInvasions before a Country line naming a country the "
                              u"save holds";
                     },
                     true},
        sHostileCase{"TopographyCityTheSaveLacks",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable topography(save / "topography.csv");
                       // Takes the first row whose field 0 is "City". Fields 1 and 2 of that row
                       // give its hex, and both are then set to 0.
                       const auto city = topography.Find([&](std::size_t r) { return topography.Field(r, 0) == "City"; });
                       EXPECT_TRUE(city.has_value());
                       Set(save, "topography.csv", *city, 1, "0");
                       Set(save, "topography.csv", *city, 2, "0");
                       return u"ERROR: " + folder + u"\\topography.csv at line " +
                              Text(std::to_string(topography.data[*city] + 1)) +
                              u" (counting from 1) gives city (0, 0), which the save does not hold";
                     },
                     true},
        sHostileCase{"TopographyCityOutsideAGroup",
                     [](const fs::path& save, const std::u16string& folder) {
                       // The first group's first city put before its group's line.
                       const sTable topography(save / "topography.csv");
                       // The row right after the first "New Group" row is read as that group's
                       // first city.
                       const auto group = topography.Find([&](std::size_t r) { return topography.Field(r, 0) == "New Group"; });
                       EXPECT_TRUE(group.has_value());
                       const std::string x = topography.Field(*group + 1, 1);
                       const std::string y = topography.Field(*group + 1, 2);
                       Replace(save / "topography.csv", [&](std::string text) {
                         // Matches the group line and the city line exactly as the save writes
                         // them, with ";" and CRLF, so the two lines can be swapped in place.
                         const std::string pair = "New Group;\r\nCity;" + x + ";" + y + ";";
                         const std::size_t at = text.find(pair);
                         EXPECT_NE(at, std::string::npos);
                         // After the swap, the city sits on the line that held the group's line,
                         // which is the line the message names.
                         return text.replace(at, pair.size(), "City;" + x + ";" + y + ";\r\nNew Group;");
                       });
                       return u"ERROR: " + folder + u"\\topography.csv at line " +
                              Text(std::to_string(topography.data[*group] + 1)) + u" (counting from 1) gives city (" +
                              Text(x) + u", " + Text(y) + u"), which lies outside a group";
                     },
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// A table of comments only is an empty table, not a broken one.
TEST_F(HostileSave, ATableOfCommentsOnlyLoadsEmpty) {
  // Copy makes a copy of the sample save under the given name and returns its folder. Load later
  // reads that copy.
  const fs::path save = Copy("AirUnitsCommentsOnly");
  // Keeps only the file's first line and its CRLF. As the test's name shows, that line is taken to
  // be a comment.
  Replace(save / "air_units.csv", [](const std::string& text) { return text.substr(0, text.find("\r\n") + 2); });
  // The units' state then names none of them either.
  Replace(save / "unit_state.csv", [](std::string text) {
    // Each pass erases from the CRLF before an "Air;" line up to that line's own '\r'. For
    // example, "A\r\nAir;1;\r\nB" becomes "A\r\nB". An Air line at the very end is erased to the
    // end of the file.
    for (std::size_t at; (at = text.find("\r\nAir;")) != std::string::npos;) text.erase(at, text.find('\r', at + 2) - at);
    return text;
  });
  // The load has to succeed, and the game then holds no air units at all.
  ASSERT_TRUE(Load());
  EXPECT_TRUE(game_->airUnits.empty());
}

// The list of event files takes any line end: a list with CR alone still
// names its files.
TEST_F(HostileSave, AnEventListWithCrLineEndsKeepsItsEvents) {
  // This list belongs to the scenario folder, not to the save copy. It is read by every load that
  // follows, so it has to be restored.
  const fs::path list = root_->path() / "data/scenarios" / kScenario / "event_files.txt";
  const std::string kept = test::ReadFileBytes(list);
  struct sPutBack {
    // The destructor writes the original bytes back when the test's scope ends. This also happens
    // when an ASSERT returns early.
    ~sPutBack() { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
    fs::path file;
    std::string bytes;
  } putBack{list, kept};
  Replace(list, [](std::string text) {
    // Removing every '\n' leaves CR alone as the line end.
    std::erase(text, '\n');
    // Prefixes the three bytes of the UTF-8 byte order mark, so the list also starts with a BOM.
    return "\xEF\xBB\xBF" + text;
  });
  // The copy is made after the list is changed. The load then reads the list with CR line ends.
  Copy("EventListWithCr");
  ASSERT_TRUE(Load());
  EXPECT_GT(game_->events->events.size(), 0u);
}

// The checks find nothing in what the game itself wrote.
TEST_F(HostileSave, TheSaveAsWrittenLoadsWithoutAWarning) {
  Copy("AsWritten");
  test::LogCapture log;
  ASSERT_TRUE(Load());
  for (const std::u16string& line : log.lines()) {
    // Any logged line beginning with one of these three prefixes fails the test. The line is
    // printed as UTF-8 so it is readable in the failure output.
    EXPECT_FALSE(line.starts_with(u"WARNING") || line.starts_with(u"ERR") || line.starts_with(u"Blad"))
        << Utf16ToUtf8(line);
  }
}

// A land unit saved on a hex of the sea, aboard no ship, is none the game
// writes: refused. Where it stands is found in the loaded save, so the sea
// hex is a real one.
TEST_F(HostileSave, LandUnitOnTheSeaIsRefused) {
  const fs::path save = Copy("LandUnitOnTheSea");
  // The first load is only used to read the map, so that the chosen hex is one the game itself
  // sees as sea with no unit on it.
  ASSERT_TRUE(Load());
  const sHex* sea = nullptr;
  for (const sHex& hex : game_->map->Hexes()) {
    if (!hex.IsLand() && hex.unit == nullptr) {
      sea = &hex;
      break;
    }
  }
  ASSERT_NE(sea, nullptr);
  const int x = sea->x;
  const int y = sea->y;
  // gGame is cleared before the game is deleted, so the global never points at the freed game
  // while Load builds the next one.
  gGame = nullptr;
  delete game_;
  game_ = nullptr;
  const sTable units(save / "land_units.csv");
  // Field 14 of "-1" means the unit is aboard no ship, and field 16 is required to be "0". Such a
  // unit stands on its own hex.
  const auto onMap = units.Find([&](std::size_t r) { return units.Field(r, 14) == "-1" && units.Field(r, 16) == "0"; });
  ASSERT_TRUE(onMap.has_value());
  // Fields 3 and 4 hold the unit's X and Y, which now name the sea hex.
  Set(save, "land_units.csv", *onMap, 3, std::to_string(x));
  Set(save, "land_units.csv", *onMap, 4, std::to_string(y));
  test::LogCapture log;
  EXPECT_FALSE(Load());
  // The folder is written out in full, matching the name that was given to Copy.
  EXPECT_TRUE(log.ContainsText(Refusal(u"data\\save\\LandUnitOnTheSea", "land_units.csv", units.data[*onMap] + 1,
                                       u"has a unit on the sea hex (" + Text(std::to_string(x)) + u", " +
                                           Text(std::to_string(y)) + u"), aboard no ship")));
}

// Values that once ended play: a unit with points no grid could hold and
// forts above the highest level everywhere. Mended at load, the save plays
// two impulses without a fatal error or a lookup of a missing country, and
// the save it writes loads clean.
TEST_F(HostileSave, MendedValuesPlayAndTheNextSaveLoadsClean) {
  const fs::path save = Copy("Mended");
  sMapFile map(save / "map.qel");
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      // Every hex whose byte 0 is nonzero gets 50 in byte 9. That is the value the test's comment
      // describes as above the highest fort level.
      if (map.Byte(x, y, 0) != 0) map.Byte(x, y, 9) = 50;
    }
  }
  map.Write(save / "map.qel");
  test::LogCapture log;
  ASSERT_TRUE(Load());
  // Seeding with a fixed value makes the autoplay take the same course on every run.
  SeedRandom(1);
  {
    cAutoplay play(*game_);
    try {
      // The loop stops after two impulses or when PlayImpulse returns false. The check below
      // separates those two cases, and violation() explains an early stop.
      while (play.impulsesRun() < 2 && play.PlayImpulse()) {
      }
    } catch (const FatalExitError& error) {
      // A fatal exit thrown during play becomes a test failure that reports its code.
      FAIL() << "fatal exit " << error.code() << " during play";
    }
    EXPECT_EQ(play.impulsesRun(), 2) << play.violation();
  }
  // This phrase appears in the log when a lookup asks for a country that is not held, so its
  // absence shows that no such lookup happened.
  EXPECT_FALSE(log.ContainsText(u"does not exist (")) << "a country that does not exist was asked for";
  // A fixed clock keeps the save's time stamp the same from run to run.
  game_->saveContext->clock = [] { return sLocalTime{1939, 9, 1, 4, 45}; };
  ASSERT_TRUE(game_->saveContext->SaveGame(u"Healed", true));
  gGame = nullptr;
  delete game_;
  game_ = nullptr;
  // name_ selects which save folder Load reads, so the next load reads the game that was just
  // written.
  name_ = "Healed";
  test::LogCapture again;
  ASSERT_TRUE(Load());
  for (const std::u16string& line : again.lines()) {
    EXPECT_FALSE(line.starts_with(u"WARNING") || line.starts_with(u"ERR")) << Utf16ToUtf8(line);
  }
}

// Thousands of rows naming units and countries the save does not hold, as a
// received file can carry: the load is refused at the first, naming its file
// and line, and the rest are never read; the sound save beside them loads.
TEST_F(HostileSave, RowsNamingWhatTheSaveLacksAreRefusedAtTheFirst) {
  Copy("Sound");
  {
    test::LogCapture sound;
    ASSERT_TRUE(Load());
    // The untouched save logs no such refusal. The count below therefore sees only the rows this
    // test adds.
    EXPECT_FALSE(sound.ContainsText(u"which the save does not hold"));
  }
  gGame = nullptr;
  delete game_;
  game_ = nullptr;
  constexpr int kRows = 3000;
  for (const char* file : {"unit_state.csv", "ai_memory.csv"}) {
    // The folder name comes from the file's first letter: 'u' gives Flooded_units and anything
    // else gives Flooded_memory.
    const fs::path save = Copy(std::string("Flooded_") + (file[0] == 'u' ? "units" : "memory"));
    const std::size_t lines = sTable(save / file).lines.size();
    Replace(save / file, [file](std::string text) {
      for (int i = 0; i < kRows; ++i) {
        // Land IDs start at 700001 and rise by one per row. Memory rows name country 97, and their
        // next field starts at 800003.
        text += file[0] == 'u' ? "\r\nLand;" + std::to_string(700001 + i) + ";1;83;"
                               : "\r\nWaiting;97;" + std::to_string(800003 + i) + ";4;6;";
      }
      return text;
    });
    test::LogCapture log;
    EXPECT_FALSE(Load()) << file;
    // The first added row begins with "\r\n", so it is line lines + 1. The refusal must name that
    // row.
    EXPECT_TRUE(log.ContainsText(u"ERROR: " + File(file) + u" at line " + Text(std::to_string(lines + 1)) +
                                 (file[0] == 'u' ? std::u16string(u" (counting from 1) names the Land unit ID=700001")
                                                 : std::u16string(u" (counting from 1) names the country 97"))))
        << file;
    std::size_t named = 0;
    for (const std::u16string& line : log.lines()) named += line.find(u"which the save does not hold") != std::u16string::npos;
    // Exactly one line naming what the save lacks shows that the load stopped at the first added
    // row and did not read the other 2999.
    EXPECT_EQ(named, 1u) << file;
  }
}

// Lines of only ';' in the two tables read line by line: in a save of this
// version, whose list of files was written again over them, they are none
// the game writes and the load refuses them by name; in an older release's
// save such a line holds no record and is passed over, and the game loaded
// is the one the save without them gives, written back byte for byte.
TEST_F(HostileSave, LinesOfOnlySeparatorsAreRefusedInASaveOfThisVersionAndPassedOverInAnOlderOne) {
  const fs::path saves = root_->path() / "data/save";
  Copy("Sound");
  ASSERT_TRUE(Load());
  // FromSound is the save that gets the separator lines, and Resaved is the byte reference for the
  // final comparison.
  SaveAs(u"FromSound");
  ASSERT_TRUE(Load());
  SaveAndClose(u"Resaved");

  const fs::path save = saves / "Separators";
  fs::copy(saves / "FromSound", save);
  for (const char* file : {"unit_state.csv", "ai_memory.csv"}) {
    Replace(save / file, [](std::string text) {
      const std::size_t header = text.find("\r\n");
      return text.insert(header, "\r\n;\r\n;;;") + "\r\n;";
    });
  }
  std::vector<cWrittenFilesRecord::sEntry> listed;
  for (const std::u16string_view name : SaveFileNames()) {
    const fs::path file = save / fs::path(name);
    const std::string bytes = test::ReadFileBytes(file);
    listed.push_back({file, bytes.size(), FastDigest(bytes)});
  }
  // The manifest gets the new sizes and digests, so the changed files are listed as this version
  // would write them.
  ASSERT_TRUE(WriteSaveManifest(u"data\\save\\Separators", listed));
  name_ = "Separators";
  {
    test::LogCapture log;
    EXPECT_FALSE(Load());
    EXPECT_TRUE(log.ContainsText(u"ERROR: " + File("unit_state.csv") + u" at line 2 (counting from 1) has \";\", where the " +
                                 u"game writes back \"Seas;3;\" from what it read (field 1, Line kind)"));
  }
  test::MakeOlderSave(save);
  test::LogCapture log;
  ASSERT_TRUE(Load());
  for (const std::u16string& line : log.lines()) {
    EXPECT_FALSE(line.starts_with(u"WARNING") || line.starts_with(u"ERR")) << Utf16ToUtf8(line);
  }
  SaveAndClose(u"FromSeparators");
  // The save loaded from the older-format copy has to write back exactly the bytes of the save
  // made from the untouched game.
  EXPECT_EQ(test::ReadFolderBytes(saves / "FromSeparators"), test::ReadFolderBytes(saves / "Resaved"));
}

// A save listed anew for its files as they now are, as a save of this version.
void Relist(const fs::path& save, const std::u16string& folder) {
  // Every save file is listed with its size and FastDigest, so a file that was edited afterwards
  // matches its entry.
  std::vector<cWrittenFilesRecord::sEntry> listed;
  for (const std::u16string_view name : SaveFileNames()) {
    const std::string bytes = test::ReadFileBytes(save / fs::path(name));
    listed.push_back({save / fs::path(name), bytes.size(), FastDigest(bytes)});
  }
  // An ASSERT failure here returns only from Relist. The calling test keeps running, with the
  // failure already recorded.
  ASSERT_TRUE(WriteSaveManifest(folder, listed));
}

// An earlier release saved games of nine players by e-mail: such a save loads
// with the first eight, as that release loaded it, and is written back
// without the ninth. Beside it, a player's name the game would cut is refused.
TEST_F(HostileSave, ANinthPlayerOfAnEarlierReleaseLoadsWithTheFirstEight) {
  const fs::path saves = root_->path() / "data/save";
  Copy("Sound");
  ASSERT_TRUE(Load());
  game_->pbemGame = 1;
  game_->pbemGameName = u"Nine";
  // The setup records numbers the players 1 to 8 as P1 to P8, each with a matching address.
  for (int i = 1; i <= 8; ++i) PushBackSetupRecord(game_->pbemPlayers, i, Format(u"P%i", i), Format(u"p%i@x", i));
  SaveAs(u"Eight");
  fs::copy(saves / "Eight", saves / "Nine");
  // Every change to Info.ini is followed by relisting the folder, so that Nine always passes as a
  // save of this version.
  const auto edit = [&](const std::function<std::string(std::string)>& change) {
    Replace(saves / "Nine/Info.ini", change);
    Relist(saves / "Nine", u"data\\save\\Nine");
  };
  edit([](std::string text) {
    // The ninth player's two keys go right after the end of the PBEMPlayer8Name line.
    return text.insert(text.find("\r\n", text.find("PBEMPlayer8Name")) + 2,
                       "PBEMPlayer9Email = i@x\r\nPBEMPlayer9Name = Ida\r\n");
  });
  name_ = "Nine";
  {
    test::LogCapture log;
    ASSERT_TRUE(Load());
    EXPECT_EQ(game_->pbemPlayers.size(), 8u);
    EXPECT_TRUE(log.ContainsText(u"holds play-by-e-mail players past the 8 the game keeps; they are not read"));
    EXPECT_FALSE(log.ContainsText(u"ERROR"));
    SaveAndClose(u"NineAgain");
  }
  // Writing Nine back has to give exactly Eight's bytes, which shows the ninth player is dropped
  // and nothing else changes.
  EXPECT_EQ(test::ReadFolderBytes(saves / "NineAgain"), test::ReadFolderBytes(saves / "Eight"));
  // find("= P7") + 2 points at "P7". Those two characters become 100 'g' characters, a name longer
  // than the game would keep.
  edit([](std::string text) { return text.replace(text.find("= P7") + 2, 2, std::string(100, 'g')); });
  test::LogCapture log;
  EXPECT_FALSE(Load());
  EXPECT_TRUE(log.ContainsText(u"Nine\\Info.ini at line"));
  EXPECT_TRUE(log.ContainsText(u"(key Save/PBEMPlayer7Name)"));
}

// A file at its reader's budget loads, but the game would write it back
// larger than a load reads: that save is refused, naming the file, and the
// save it would have replaced stays as it was and loads.
TEST_F(HostileSave, ASaveItsLoadWouldRefuseIsNotWrittenAndTheLastOneIsKept) {
  Copy("BeforeBudget");
  ASSERT_TRUE(Load());
  game_->saveContext->clock = [] { return sLocalTime{1941, 6, 22, 3, 15}; };
  // Kept is the save that the later refused save would have replaced. Its bytes are recorded below
  // for comparison.
  ASSERT_TRUE(game_->saveContext->SaveGame(u"Kept", true));
  gGame = nullptr;
  delete game_;
  game_ = nullptr;
  const fs::path kept = root_->path() / "data/save/Kept";
  const std::string keptMemory = test::ReadFileBytes(kept / "ai_memory.csv");
  const std::string keptInfo = test::ReadFileBytes(kept / "Info.ini");

  const fs::path save = Copy("AtBudget");
  std::size_t rows = 0;
  Replace(save / "ai_memory.csv", [&rows](std::string text) {
    const std::string row = "\r\nFront;2;1;0.000000;0.000000;0.000000;0.000000;0;0;0;0;0;0;1;3;";
    // Rows are added only while the file stays within its budget, and rows counts them. The file
    // therefore ends at or just under the size a load reads.
    for (; text.size() + row.size() <= FileBudgetOf("ai_memory.csv", kTextFileBudget); ++rows) text += row;
    return text;
  });
  ASSERT_TRUE(Load());
  auto& fronts = CountryAiOf(*game_, *game_->countries[1]).fronts;
  // Country 1's fronts include at least the added rows, since each added row names country 1 in
  // its second field.
  EXPECT_GE(fronts.size(), rows);
  // The fronts of the next turn need more rows than the file's budget holds.
  for (int more = 0; more < 1000; ++more) fronts.push_back(fronts.back());
  game_->saveContext->clock = [] { return sLocalTime{1942, 7, 23, 4, 25}; };
  test::LogCapture log;
  // SaveGame returns false, and the log names the file, the size it would have had and the budget.
  EXPECT_FALSE(game_->saveContext->SaveGame(u"Kept", true));
  EXPECT_TRUE(log.ContainsText(u"ERROR: data\\save\\"));
  EXPECT_TRUE(log.ContainsText(u"\\ai_memory.csv would hold "));
  EXPECT_TRUE(log.ContainsText(u" bytes, more than the " +
                               Utf8ToUtf16(std::to_string(FileBudgetOf("ai_memory.csv", kTextFileBudget))) +
                               u" its load reads; it is not written"));
  EXPECT_TRUE(log.Contains(u"ERROR: Game not saved; data\\save\\Kept is left as it was"));
  // Both files of Kept keep the bytes they had before, so the refused save changed nothing in that
  // folder.
  EXPECT_EQ(test::ReadFileBytes(kept / "ai_memory.csv"), keptMemory);
  EXPECT_EQ(test::ReadFileBytes(kept / "Info.ini"), keptInfo);
  gGame = nullptr;
  delete game_;
  game_ = nullptr;
  name_ = "Kept";
  // The kept save still loads after the refusal.
  EXPECT_TRUE(Load());
}

}  // namespace
}  // namespace tr
