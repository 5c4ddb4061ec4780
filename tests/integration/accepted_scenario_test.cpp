// A scenario at the edges of what its readers accept, through the checker as
// the player's game goes: started and saved, that save loaded and saved
// again as it was written; or refused at its start, naming the file, the
// field and the limit, and never at a save's load in the middle of the war.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ai/autoplay.h"
#include "foundation/fast_digest.h"
#include "foundation/fatal.h"
#include "foundation/format.h"
#include "foundation/file_write.h"
#include "foundation/text.h"
#include "hostile_save.h"
#include "scenario/save_game.h"
#include "scenario/save_manifest.h"
#include "support/game_run_scope.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "world/gra.h"
#include "world/panstwo.h"
#include "world/scenario_check.h"

namespace tr::test {
namespace {

constexpr char kClock[] = "2011-03-04 09:30";

class AcceptedScenario : public testing::Test {
 protected:
  AcceptedScenario() { CopyBuiltScenario(dir_.path(), kScenario); }

  fs::path ScenarioFolder() const { return dir_.path() / "data/scenarios" / kScenario; }
  fs::path SaveFolder(const std::string& name) const { return dir_.path() / "data/save" / name; }

  // The checker on the scenario (kind "--scenario") or a save, saving the
  // game as `saveAs`: its exit code, or that of the fatal end of the load.
  int Check(const char* kind, const std::string& name, const std::string& saveAs) {
    std::vector<std::string> args{"--root", dir_.path().string(), kind, name, "--save-as", saveAs, "--clock", kClock};
    std::ostringstream out;
    std::ostringstream errors;
    try {
      return RunScenarioCheck(args, out, errors);
    } catch (const FatalExitError& error) {
      delete gGame;  // left by the load that ended
      gGame = nullptr;
      return error.code();
    }
  }

  // The scenario started and saved as "started"; that save loaded and saved as
  // "again", every table as it was.
  void StartSaveAndLoad() {
    ASSERT_EQ(Check("--scenario", kScenario, "started"), 0);
    ASSERT_EQ(Check("--save", "started", "again"), 0);
    for (const char* file : {"cities.csv", "unit_names.csv", "land_units.csv", "air_units.csv", "fleets.csv",
                             "ai_data.csv"}) {
      EXPECT_EQ(ReadFileBytes(SaveFolder("again") / file), ReadFileBytes(SaveFolder("started") / file)) << file;
    }
  }

  TempDir dir_;
};

bool HasControlCharacterWord(const LogCapture& log) { return log.ContainsText(u"control character"); }

// Names in Windows-1250, whose letters include the bytes Windows-1252 leaves
// unassigned (0x8D, 0x8F, 0x9D, and 0x81 and 0x90 that neither assigns): the
// game reads and saves them unchanged, and its save loads back. A control
// character in a name, which no save could hold, refuses the scenario at its start.
TEST_F(AcceptedScenario, WindowsCodePageNamesAreSavedAndLoadBack) {
  const std::string piestany = "Pie\x9A\x9D" "any";
  const std::string zrodla = "\x8Fr\xF3" "d\xB3" "a";
  const std::string unassigned = "Tr\x81\x90n";
  Set(ScenarioFolder(), "cities.csv", 0, 0, piestany);
  Set(ScenarioFolder(), "cities.csv", 1, 0, zrodla);
  Set(ScenarioFolder(), "cities.csv", 2, 0, unassigned);
  Set(ScenarioFolder(), "unit_names.csv", 1, 2, "\x8D" "atra " + piestany);
  const std::string names = ReadFileBytes(ScenarioFolder() / "unit_names.csv");
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(StartSaveAndLoad());
  EXPECT_FALSE(HasControlCharacterWord(log));
  const sTable cities(SaveFolder("again") / "cities.csv");
  EXPECT_EQ(cities.Field(0, 0), piestany);
  EXPECT_EQ(cities.Field(1, 0), zrodla);
  EXPECT_EQ(cities.Field(2, 0), unassigned);
  EXPECT_EQ(ReadFileBytes(SaveFolder("again") / "unit_names.csv"), names);

  Set(ScenarioFolder(), "unit_names.csv", 1, 3, "Bad\x01name");
  log.Clear();
  EXPECT_EQ(Check("--scenario", kScenario, "refused"), 1);
  EXPECT_TRUE(log.ContainsText(u"unit_names.csv at line 3 (counting from 1) has \"Bad\\x01name\" in field 4 "
                               u"(Country's name), where the game writes a text of 1 to 1048576 letters, none of "
                               u"them a control character; a save keeps the file as it is and could not be loaded "
                               u"back, so the scenario is not started"));
  EXPECT_FALSE(fs::exists(SaveFolder("refused")));
}

// The artificial harbour's strength is the scenario's constant, at whatever
// value the constants' reader takes it: its saves load back. A save giving
// another land unit a strength past 100, which no unit can reach, is refused.
TEST_F(AcceptedScenario, HarbourStrengthFromTheConstantLoadsBack) {
  // The constants' reader holds a value past its range at its end.
  for (const auto& [constant, strength] :
       {std::pair{"150", "150"}, std::pair{"-7.5", "-7"}, std::pair{"1e9", "100000"}}) {
    Set(ScenarioFolder(), "consts.csv", 134, 2, constant);
    fs::remove_all(dir_.path() / "data/save");
    ASSERT_NO_FATAL_FAILURE(StartSaveAndLoad());
    const sTable saved(SaveFolder("again") / "land_units.csv");
    const std::optional<std::size_t> row = saved.Find([&](std::size_t r) { return saved.Field(r, 5) == "60"; });
    ASSERT_TRUE(row) << constant;
    EXPECT_EQ(saved.Field(*row, 7), strength) << constant;
  }

  const sTable saved(SaveFolder("started") / "land_units.csv");
  const std::optional<std::size_t> unit = saved.Find([&](std::size_t r) { return saved.Field(r, 5) == "0"; });
  ASSERT_TRUE(unit);
  MakeOlderSave(SaveFolder("started"));
  Set(SaveFolder("started"), "land_units.csv", *unit, 7, "150");
  LogCapture log;
  EXPECT_EQ(Check("--save", "started", "refused"), 1);
  EXPECT_TRUE(log.ContainsText(u"has Current strength of 150, a value the game never writes there"));
}

// A fleet sent to patrol takes its zone for its destination, which a save
// holds: a zone that is a sea node of the scenario (or -1 or 0, none) plays
// and its save loads back; another one refuses the scenario at its start.
TEST_F(AcceptedScenario, PatrolZonesOutsideTheSeaNodesAreRefusedAtTheStart) {
  const int nodes = static_cast<int>(sTable(ScenarioFolder() / "sea_nodes.csv").data.size());
  // Country 1's zones; its raiders are free to patrol.
  Set(ScenarioFolder(), "ai_data.csv", 3, 1, std::to_string(nodes));
  std::ostringstream out;
  std::ostringstream errors;
  ASSERT_EQ(RunAutoplay({"--root", dir_.path().string(), "--scenario", kScenario, "--impulses", "2", "--seed", "3",
                         "--save-as", "patrols", "--clock", kClock},
                        out, errors),
            0)
      << errors.str();
  const sTable fleets(SaveFolder("patrols") / "fleets.csv");
  EXPECT_TRUE(fleets.Find([&](std::size_t r) { return fleets.Field(r, 7) == std::to_string(nodes); }));
  EXPECT_EQ(Check("--save", "patrols", "again"), 0);
  EXPECT_EQ(ReadFileBytes(SaveFolder("again") / "fleets.csv"), ReadFileBytes(SaveFolder("patrols") / "fleets.csv"));

  for (const char* zone : {"-1", "0"}) {
    Set(ScenarioFolder(), "ai_data.csv", 3, 3, zone);
    fs::remove_all(dir_.path() / "data/save");
    ASSERT_NO_FATAL_FAILURE(StartSaveAndLoad());
  }
  for (const std::string& zone : {std::to_string(nodes + 1), std::string("70000"), std::string("-2")}) {
    Set(ScenarioFolder(), "ai_data.csv", 3, 5, zone);
    LogCapture log;
    EXPECT_EQ(Check("--scenario", kScenario, "refused"), 1) << zone;
    EXPECT_TRUE(log.ContainsText(u"ERROR: data\\scenarios\\NorthernTide\\ai_data.csv at line 5 (counting from 1) has "
                                 u"the sea zone " + Utf8ToUtf16(zone) + u" in field 6 (SeaZonesToPatrol), where the "
                                 u"scenario's sea nodes are 1 to " + Utf8ToUtf16(std::to_string(nodes)) +
                                 u" (-1 and 0: none); a fleet sent to patrol it could not be saved, so the scenario "
                                 u"is not started"))
        << zone;
    EXPECT_FALSE(fs::exists(SaveFolder("refused"))) << zone;
    Set(ScenarioFolder(), "ai_data.csv", 3, 5, "4");
  }
}

// The air units' action points of a turn (consts.csv line 8) may be below
// 0, as their table holds them: the units take them and the save loads back.
TEST_F(AcceptedScenario, AirActionPointsBelowZeroArePlayedAndLoadBack) {
  Set(ScenarioFolder(), "consts.csv", 7, 0, "-3");
  ASSERT_NO_FATAL_FAILURE(StartSaveAndLoad());
  const sTable air(SaveFolder("again") / "air_units.csv");
  EXPECT_TRUE(air.Find([&](std::size_t r) { return air.Field(r, 14) == "-3"; }));
}

// Units, ships and fleets are found by their numbers (a save's unit state
// among others): a number given twice in their tables refuses the scenario at
// its start, naming both lines. A harbour's number is the game's own, whatever
// its row gives: one that repeats another unit's starts, and its save loads back.
TEST_F(AcceptedScenario, UnitNumbersGivenTwiceAreRefusedAtTheStart) {
  const sTable land(ScenarioFolder() / "land_units.csv");
  const std::optional<std::size_t> harbour = land.Find([&](std::size_t r) { return land.Field(r, 5) == "60"; });
  ASSERT_TRUE(harbour);
  Set(ScenarioFolder(), "land_units.csv", *harbour, 0, land.Field(0, 0));
  ASSERT_NO_FATAL_FAILURE(StartSaveAndLoad());

  for (const auto& [file, what] : {std::pair{"land_units.csv", u"land unit"}, std::pair{"air_units.csv", u"air unit"},
                                   std::pair{"naval_units.csv", u"naval unit"}, std::pair{"fleets.csv", u"fleet"}}) {
    const fs::path path = ScenarioFolder() / file;
    const std::string original = ReadFileBytes(path);
    const sTable table(path);
    // The last row given again at the end of the file.
    const std::size_t last = table.data.size() - 1;
    ASSERT_TRUE(ApplyCorruption(ScenarioFolder(), {sCorruption::Kind::kDoubleRow, file, static_cast<int>(last)}));
    LogCapture log;
    EXPECT_EQ(Check("--scenario", kScenario, "refused"), 1) << file;
    EXPECT_TRUE(log.Contains(Format(u"ERROR: %s number %s is given at line %i and again at line %i of "
                                    u"data\\scenarios\\NorthernTide\\%s; the game tells them apart by their "
                                    u"numbers, so the scenario is not started",
                                    what, Utf8ToUtf16(table.Field(last, 0)), static_cast<int>(table.data[last] + 1),
                                    static_cast<int>(table.lines.size() + 1), Utf8ToUtf16(file))))
        << file;
    EXPECT_FALSE(fs::exists(SaveFolder("refused"))) << file;
    Replace(path, [&](const std::string&) { return original; });
  }
}

// A unit_names.csv line given twice is read twice, its later names taking
// the place of the earlier ones: the scenario starts, and its save keeps the
// file as it was and loads back into the same names.
TEST_F(AcceptedScenario, UnitNamesGivenTwiceStartAndLoadBack) {
  Replace(ScenarioFolder() / "unit_names.csv", [](std::string text) {
    const std::size_t second = text.find("\n2;");
    return text.insert(second + 1, "1;Rifle division;Kaltheim Rifles\r\n");
  });
  const std::string names = ReadFileBytes(ScenarioFolder() / "unit_names.csv");
  ASSERT_NO_FATAL_FAILURE(StartSaveAndLoad());
  EXPECT_EQ(ReadFileBytes(SaveFolder("again") / "unit_names.csv"), names);

  GameRunScope scope;
  sGameFolderArgs args;
  args.root = dir_.path().string();
  args.save = "again";
  scope.game.reset(LoadGameFolder(args));
  const std::u16string* kaltheim = scope.game->countries[0]->GetUnitTypeName(0);
  const std::u16string* lombria = scope.game->countries[1]->GetUnitTypeName(0);
  ASSERT_TRUE(kaltheim && lombria);
  EXPECT_EQ(*kaltheim, u"Kaltheim Rifles");
  EXPECT_EQ(*lombria, u"Lombria Infantry division");
}

// A save's table that its list of files shows as the game saved it is not
// called damaged when its load refuses it: the game wrote it so. The same
// table in a save without the list may have been damaged on its way.
TEST_F(AcceptedScenario, ARefusedFileAsTheGameSavedItIsNotCalledDamaged) {
  ASSERT_EQ(Check("--scenario", kScenario, "started"), 0);
  const fs::path save = SaveFolder("started");
  Set(save, "cities.csv", 0, 0, "Lund\x01mouth");
  const std::u16string refusal =
      u"ERROR: data\\save\\started\\cities.csv at line 2 (counting from 1) has \"Lund\\x01mouth\" in field 1 (Name), "
      u"where the game writes a text of 1 to 1048576 letters, none of them a control character; ";
  {
    const ScopedGameRoot root(dir_.path());
    std::vector<cWrittenFilesRecord::sEntry> listed;
    for (const std::u16string_view name : SaveFileNames()) {
      const fs::path file = save / fs::path(name);
      const std::string bytes = ReadFileBytes(file);
      listed.push_back({file, bytes.size(), FastDigest(bytes)});
    }
    ASSERT_TRUE(WriteSaveManifest(u"data\\save\\started", listed));
  }
  LogCapture log;
  EXPECT_EQ(Check("--save", "started", "refused"), 1);
  EXPECT_TRUE(log.ContainsText(u"ERROR: data\\save\\started\\cities.csv at line 2 (counting from 1) has "
                               u"\"Lund\\x01mouth;8;9;2;8;12.000000;5;0;\", where the game writes back \"Lund "
                               u"mouth;8;9;2;8;12.000000;5;0;\" from what it read (field 1, Name); the file is as the "
                               u"game saved it, by the save's list of files, yet its load does not take it back, so the "
                               u"game is not loaded"));
  EXPECT_FALSE(log.ContainsText(u"damaged"));

  MakeOlderSave(save);
  log.Clear();
  EXPECT_EQ(Check("--save", "started", "refused"), 1);
  EXPECT_TRUE(log.ContainsText(refusal + u"the game writes the files of a saved game whole, so the file is damaged "
                                         u"and the game is not loaded"));
}

}  // namespace
}  // namespace tr::test
