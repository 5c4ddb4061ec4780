// A scenario whose saves would not fit what a load of a save reads is
// refused at its start, naming the file, the field and the limit; one just
// within plays, is saved after every country's turn and loads back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/autoplay.h"
#include "foundation/fatal.h"
#include "hostile_save.h"
#include "support/game_run_scope.h"

namespace tr::test {
namespace {

class SaveRoom : public testing::Test {
 protected:
  SaveRoom() { CopyBuiltScenario(dir_.path(), kScenario); }

  fs::path ScenarioFile(const char* name) const { return dir_.path() / "data/scenarios" / kScenario / name; }
  fs::path SaveFolder(const std::string& name) const { return dir_.path() / "data/save" / name; }

  // Starts the scenario as the program does and plays an impulse, saving
  // after every country's turn; the exit code (1 when the start refused it).
  int StartAndPlay(const std::string& saveEachAs) {
    std::ostringstream out;
    std::ostringstream errors;
    const std::vector<std::string> args{"--root", dir_.path().string(), "--scenario", kScenario, "--impulses", "1",
                                        "--seed", "41", "--save-each-turn-as", saveEachAs};
    try {
      const int code = RunAutoplay(args, out, errors);
      EXPECT_EQ(code, 0) << errors.str();
      return code;
    } catch (const FatalExitError& error) {
      // The refused game was torn down; only its shell is left.
      delete gGame;
      gGame = nullptr;
      return error.code();
    }
  }

  // Loads a save in this process, as the program loads one.
  bool Loads(const std::string& save) const {
    GameRunScope scope;
    const ScopedGameRoot gameRoot(dir_.path());
    sGameFolderArgs args;
    args.root = dir_.path().string();
    args.save = save;
    try {
      scope.game.reset(LoadGameFolder(args));
    } catch (const FatalExitError&) {
      delete gGame;
      gGame = nullptr;
      return false;
    }
    return true;
  }

  TempDir dir_;
};

// Reports of the sample's first country waiting, each of `letters` letters, as UTF-16.
std::string AirshipReports(int count, int letters) {
  std::u16string text = u"#Defender country ID;report";
  for (int i = 0; i < count; ++i) text += u"\n1;" + std::u16string(static_cast<std::size_t>(letters), u'r');
  std::string bytes;
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// The most reports a game keeps: of 28 letters their file (254,006 bytes)
// is within its budget, but a save writes a ';' after each and may write a
// country's number of three digits; of 25 letters every save fits.
TEST_F(SaveRoom, ReportsASaveCouldNotHoldAreRefusedAtTheStartAndShorterOnesPlayAndLoadBack) {
  std::ofstream(ScenarioFile("airship_attacks.csv"), std::ios::binary | std::ios::trunc) << AirshipReports(4096, 28);
  {
    LogCapture log;
    EXPECT_EQ(StartAndPlay("long"), 1);
    EXPECT_TRUE(log.ContainsText(u"ERROR: the scenario NorthernTide has 4096 airship attack reports; a save holds "
                                 u"at most 3854 of them, as play may write them (airship_attacks.csv would take up "
                                 u"to 278582 bytes in a save, more than the 262144 a load of a save reads; its field "));
  }
  EXPECT_FALSE(fs::exists(SaveFolder("long-1")));

  std::ofstream(ScenarioFile("airship_attacks.csv"), std::ios::binary | std::ios::trunc) << AirshipReports(4096, 25);
  ASSERT_EQ(StartAndPlay("short"), 0);
  int saves = 0;
  for (; fs::exists(SaveFolder("short-" + std::to_string(saves + 1))); ++saves) {
    EXPECT_TRUE(Loads("short-" + std::to_string(saves + 1))) << saves + 1;
  }
  EXPECT_GE(saves, 2);
  // Every report waits in the last save as in the first.
  const std::string last = ReadFileBytes(SaveFolder("short-" + std::to_string(saves)) / "airship_attacks.csv");
  EXPECT_EQ(last, ReadFileBytes(SaveFolder("short-1") / "airship_attacks.csv"));
  EXPECT_EQ(last.size(), 2 * (27 + 4096 * (1 + 2 + 25 + 1)));
}

}  // namespace
}  // namespace tr::test
