// A save of the sample in the forms an editor or another program may give
// its text: each is read as the game wrote it, or refused or mended with a
// line naming the file and the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "hostile_save.h"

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

// Adds nothing to HostileSaveCase; each sHostileCase listed in the instantiation below becomes one
// run of this suite.
class HostileSaveText : public HostileSaveCase {};

// Each case runs through the base's Check, so every case below is tested the same way.
TEST_P(HostileSaveText, IsRefusedOrMendedWithALineNamingTheFile) { Check(); }

// The text of a table or INI file as an editor or another program may write
// it: a byte-order mark, other line ends, numbers the readers would read by
// their first digits, rows run together.
// The refusal of the file at the line, for what it holds.
std::u16string Refusal(const std::u16string& folder, const char* file, const std::string& line,
                       const std::u16string& what) {
  return u"ERROR: " + folder + u"\\" + Text(file) + u" at line " + Text(line) + u" (counting from 1) " + what +
         u"; the game writes the files of a saved game whole, so the file is damaged and the game is not loaded";
}

std::string LandUnitsLine(const fs::path& save, std::size_t row) {
  return std::to_string(sTable(save / "land_units.csv").data[row] + 1);
}

// Text in place of a number the save writes into its Info.ini, which would
// read as 0 or as the digits before it: refused, naming the file, the line
// and, in the player's words, the number.
sHostileCase SavedNumberAsText(const char* name, std::string key, std::string text, std::u16string what) {
  // The third member is true here, as in every case whose message is an ERROR; the cases marked
  // false carry a NOTE or loading line, and some add a check of the loaded game.
  return {name,
          [=](const fs::path& save, const std::u16string& folder) {
            std::string line;
            Replace(save / "Info.ini", [&](std::string info) {
              // The leading '\n' and the " = " let "Turn" match only the line "Turn = …", not
              // "Turns = …". A key on the file's first line would not be found.
              const std::size_t at = info.find("\n" + key + " = ");
              EXPECT_NE(at, std::string::npos) << key;
              line = std::to_string(std::count(info.begin(), info.begin() + at + 1, '\n') + 1);
              // Rewrites the line from its key up to its '\r', so the \r\n line end stays; "Turn =
              // 5" becomes "Turn = abc".
              return info.replace(at + 1, info.find('\r', at) - at - 1, key + " = " + text);
            });
            return u"ERROR: " + folder + u"\\Info.ini at line " + Text(line) + u" (counting from 1) gives \"" +
                   Text(text) + u"\" as " + what + u", where the game writes a whole number";
          },
          true};
}

// Each case's name string becomes its test name through the lambda at the end, e.g.
// Text/HostileSaveText.IsRefusedOrMendedWithALineNamingTheFile/TurnAsText.
INSTANTIATE_TEST_SUITE_P(
    Text, HostileSaveText,
    testing::Values(
        sHostileCase{"ByteOrderMarkBeforeCities",
                     [](const fs::path& save, const std::u16string& folder) {
                       // Puts the three bytes of the UTF-8 byte-order mark in front of the table's
                       // first line.
                       Replace(save / "cities.csv", [](const std::string& text) { return "\xEF\xBB\xBF" + text; });
                       return u"NOTE: " + folder + u"\\cities.csv starts with a UTF-8 byte-order mark; the mark is "
                                                   u"skipped";
                     },
                     false,
                     [](const cGame& game) {
                       // The header line stays a comment: no city is made of it.
                       for (const auto& city : game.cities) {
                         // A name starting with U+00EF would be the mark's first byte read as a
                         // character. A '#' would mean the header line was taken as a city.
                         EXPECT_FALSE(city->name.starts_with(u"\u00EF") || city->name.find(u'#') != std::u16string::npos)
                             << Utf16ToUtf8(city->name);
                       }
                     }},
        sHostileCase{"ByteOrderMarkBeforeInfoIni",
                     [](const fs::path& save, const std::u16string& folder) {
                       Replace(save / "Info.ini", [](const std::string& text) { return "\xEF\xBB\xBF" + text; });
                       return u"NOTE: " + folder + u"\\Info.ini starts with a UTF-8 byte-order mark; the mark is "
                                                   u"skipped";
                     },
                     false},
        sHostileCase{"InfoIniWithCrLineEnds",
                     [](const fs::path& save, const std::u16string& folder) {
                       Replace(save / "Info.ini", [](std::string text) {
                         // Dropping each '\n' leaves a lone '\r' between lines.
                         std::erase(text, '\n');
                         return text;
                       });
                       // Only the loading line is expected, with no note or error. The year check
                       // below shows the date keys were still read when lines end in '\r' alone.
                       return u"Loading INI file " + folder + u"\\Info.ini";
                     },
                     false,
                     [](const cGame& game) { EXPECT_GT(game.date.year, 1); }},
        sHostileCase{"NumberWrittenInHex",
                     [](const fs::path& save, const std::u16string& folder) {
                       // Row and field count from 0 in Set, so data row 0 and field 8 appear as
                       // field 9 in the message.
                       Set(save, "land_units.csv", 0, 8, "0x17");
                       return Refusal(folder, "land_units.csv", LandUnitsLine(save, 0),
                                      u"has \"0x17\" in field 9 (Action Points), where the game writes a whole "
                                      u"number from 0 to 100000");
                     },
                     true},
        sHostileCase{"ExponentInAWholeNumber",
                     [](const fs::path& save, const std::u16string& folder) {
                       // "1.4e1" is 14 read as a decimal, but the field is whole, so the exponent
                       // is refused rather than read.
                       Set(save, "land_units.csv", 1, 13, "1.4e1");
                       return Refusal(folder, "land_units.csv", LandUnitsLine(save, 1),
                                      u"has \"1.4e1\" in field 14 (Starting AP), where the game writes a whole "
                                      u"number from 0 to 100000");
                     },
                     true},
        sHostileCase{"WholeNumberBeyond32Bits",
                     [](const fs::path& save, const std::u16string& folder) {
                       // 99999999999 is past 4294967295, the largest 32-bit unsigned value, as
                       // well as past the field's 1000000.
                       Set(save, "land_units.csv", 0, 18, "99999999999");
                       return Refusal(folder, "land_units.csv", LandUnitsLine(save, 0),
                                      u"has \"99999999999\" in field 19 (Freeze time), where the game writes a whole number "
                                      u"from 0 to 1000000");
                     },
                     true},
        sHostileCase{"CountryNumberWithText",
                     [](const fs::path& save, const std::u16string& folder) {
                       // The table is read before Set changes the file. Set changes no line count,
                       // so data[0] still names the row's line.
                       const sTable countries(save / "countries.csv");
                       Set(save, "countries.csv", 0, 7, "1st");
                       return Refusal(folder, "countries.csv", std::to_string(countries.data[0] + 1),
                                      u"has \"1st\" in field 8 (Alliance), where the game writes a whole number from 0 to 6");
                     },
                     true},
        sHostileCase{"ProductionBeyond32Bits",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable cities(save / "cities.csv");
                       // 1e38 still fits a float, so only the field's range of 0 to 1000000
                       // refuses it.
                       Set(save, "cities.csv", 0, 5, "1e38");
                       return Refusal(folder, "cities.csv", std::to_string(cities.data[0] + 1),
                                      u"has \"1e38\" in field 6 (Production Points), where the game writes a decimal number "
                                      u"from 0 to 1000000");
                     },
                     true},
        sHostileCase{"TwoRowsOnOneLine",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable units(save / "land_units.csv");
                       const std::size_t first = units.data[0];
                       std::string nextId;
                       Replace(save / "land_units.csv", [&](const std::string& text) {
                         std::size_t at = 0;
                         // Each pass moves past one more newline. After first + 1 passes, at is
                         // the start of the line after data row 0; for example, with first = 1 it
                         // is the start of line index 2.
                         for (std::size_t i = 0; i <= first; ++i) at = text.find('\n', at) + 1;
                         // The line end of the first row is lost: the next row goes on after it.
                         const std::size_t end = text.rfind('\r', at) == at - 2 ? at - 2 : at - 1;
                         // nextId is the next row's first field, up to its first ';'. It is filled
                         // inside the callback and read after Replace returns.
                         nextId = text.substr(at, text.find(';', at) - at);
                         // Row 0's fields run straight on into the next row's, so that row's first
                         // field becomes field 34 of row 0's line.
                         return text.substr(0, end) + text.substr(at);
                       });
                       // The refusal names row 0's line, first + 1, where the joined row now
                       // stands.
                       return Refusal(folder, "land_units.csv", std::to_string(first + 1),
                                      u"has \"" + Utf8ToUtf16(nextId) +
                                          u"\" in field 34, past the 33 fields the game writes in such a line");
                     },
                     true},
        sHostileCase{"RowOf65536Fields",
                     [](const fs::path& save, const std::u16string& folder) {
                       const sTable units(save / "land_units.csv");
                       const std::size_t first = units.data[0];
                       Replace(save / "land_units.csv", [&](const std::string& text) {
                         std::size_t at = 0;
                         for (std::size_t i = 0; i <= first; ++i) at = text.find('\n', at) + 1;
                         const std::size_t end = text.rfind('\r', at) == at - 2 ? at - 2 : at - 1;
                         std::string padding;
                         // 65536 − 33 = 65503 copies of "1;" follow the row's 33 fields, giving
                         // 65536 fields, and field 34 reads "1".
                         for (int i = 33; i < 65536; ++i) padding += "1;";
                         // The padding goes before the row's line end, which text.substr(end)
                         // keeps, so the following rows stay on their own lines.
                         return text.substr(0, end) + padding + text.substr(end);
                       });
                       return Refusal(folder, "land_units.csv", std::to_string(first + 1),
                                      u"has \"1\" in field 34, past the 33 fields the game writes in such a line");
                     },
                     true},
        sHostileCase{"ForeignCommanderOnARepeatedNumber",
                     [](const fs::path& save, const std::u16string& folder) {
                       // The message names the row of the unit, not the first row with its number.
                       const sTable units(save / "land_units.csv");
                       const sTable commanders(save / "commanders.csv");
                       const auto unit = units.Find([&](std::size_t r) {
                         // The row must not be row 0, whose ID is copied below. Field 15 must be
                         // "-1" and field 16 "0", so the unit has no commander yet and field 17
                         // (InReserve, counting from 1) is off.
                         return r > 0 && units.Field(r, 15) == "-1" && units.Field(r, 16) == "0";
                       });
                       EXPECT_TRUE(unit.has_value());
                       // A commander whose field 2 differs from the unit's field 2, which the
                       // message gives as the unit's country.
                       const auto foreign = commanders.Find(
                           [&](std::size_t r) { return commanders.Field(r, 2) != units.Field(*unit, 2); });
                       EXPECT_TRUE(foreign.has_value());
                       // The unit takes row 0's ID, so its number now appears twice in the table.
                       Set(save, "land_units.csv", *unit, 0, units.Field(0, 0));
                       // The commander from another country is put into the unit's field 15, the
                       // field whose "-1" was checked above.
                       Set(save, "land_units.csv", *unit, 15, commanders.Field(*foreign, 0));
                       // The line is the unit's own row, not row 0, which holds the same ID first.
                       return u"ERROR: " + folder + u"\\land_units.csv at line " +
                              Text(std::to_string(units.data[*unit] + 1)) + u" (counting from 1) gives land unit " +
                              Text(units.Field(*unit, 1)) + u" (ID=" + Text(units.Field(0, 0)) + u") of country " +
                              Text(units.Field(*unit, 2)) + u" commander ";
                     },
                     true},
        SavedNumberAsText("TurnAsText", "Turn", "abc", u"the turn of the game"),
        SavedNumberAsText("YearWithTextAfterIt", "GameYear", "1939x", u"the year of the game"),
        SavedNumberAsText("LandUnitNumberingAsText", "LastLandUnitId", "many", u"the numbering of the land units")),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr
