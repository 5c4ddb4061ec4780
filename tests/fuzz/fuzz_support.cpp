/*
 * Keeps one scratch game folder per process, made under the temp directory on first use and
 * removed at exit, and points the game's root at it with logging silenced and fatal exits turned
 * into thrown `FatalExitError`s. `GameFolder` runs this setup on demand, and every helper that
 * touches files goes through it. `SmallGame` hands out one kept three-country game that is reset
 * for each input. `SampleGame` and `SampleSave` load the built sample once with a fixed seed and
 * save it once at a fixed clock. `ListSaveAnew` and `ListOfSaveFolder` write digest lists, so that
 * changed files still pass the save's checks.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "foundation/fast_digest.h"
#include "foundation/fatal.h"
#include "foundation/format.h"
#include "foundation/log_sink.h"
#include "foundation/md5.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/text.h"
#include "scenario/save_game.h"
#include "turn/game_steps.h"
#include "world/gra.h"
#include "world/map.h"
#include "world/panstwo.h"
#include "world/scenario_check.h"

namespace tr::fuzz {
namespace {

// A function-local static, empty until `Setup` fills it; `RemoveFolder` relies on that emptiness
// to skip removal.
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

constexpr char kSampleScenario[] = "NorthernTide";

// A file that cannot be opened aborts the run rather than reading as empty bytes.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) std::abort();
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Registered with `atexit`; the `error_code` overload keeps a failed removal from throwing while
// the process ends.
void RemoveFolder() {
  std::error_code ec;
  if (!Folder().empty()) std::filesystem::remove_all(Folder(), ec);
}

}  // namespace

void Setup() {
  static const bool done = [] {
    // `mkdtemp` rewrites the trailing XXXXXX in place, so the pattern must be a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "tidereach-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    Folder() = pattern;
    std::atexit(RemoveFolder);
    SetGameRoot(Folder());
    // Millions of inputs would otherwise write millions of log lines.
    SetLogSink([](std::u16string_view) {});
    // A fatal exit becomes an exception, so a refused load returns to the caller's catch instead
    // of ending the process.
    SetFatalExitInterceptor([](int code) { throw FatalExitError(code); });
    return true;
  }();
  (void)done;
}

const std::filesystem::path& GameFolder() {
  Setup();
  return Folder();
}

void WriteGameFile(std::string_view relative, std::string_view bytes) {
  const std::filesystem::path file = GameFolder() / std::filesystem::path(relative);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

cGame& SmallGame() {
  Setup();
  // Made once and kept for the life of the process, like the running game.
  static cGame* const game = [] {
    auto* made = new cGame();
    made->map = std::make_unique<cMap>(6, 4);
    made->relations.Reset(3);
    return made;
  }();
  // A reader may have replaced the countries; each input starts from the same three.
  game->viewingCountry = nullptr;
  game->countries.clear();
  for (int id = 1; id <= 3; ++id) {
    auto country = std::make_unique<cCountry>();
    country->id = id;
    country->isActive = 1;
    country->name = Format(u"Country%i", id);
    country->skinsName = country->name;
    game->countries.push_back(std::move(country));
  }
  // Set on every call, since the fuzz targets reset `gGame` to null after each input.
  gGame = game;
  return *game;
}

void CopyBuiltSample() {
  static const bool done = [] {
    namespace fs = std::filesystem;
    const fs::path built(TR_FUZZ_GAME_DIR);
    const fs::path scenario = fs::path("data/scenarios") / kSampleScenario;
    fs::create_directories(GameFolder() / scenario);
    fs::copy(built / scenario, GameFolder() / scenario,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* file : {"Settings.ini", "lang_ENG.db"}) {
      fs::copy_file(built / file, GameFolder() / file, fs::copy_options::overwrite_existing);
    }
    fs::create_directories(GameFolder() / "data/save");
    fs::create_directories(GameFolder() / "data/pbem");
    return true;
  }();
  (void)done;
}

cGame& SampleGame() {
  static cGame* const game = [] {
    CopyBuiltSample();
    InstallGameSteps();
    sGameFolderArgs args;
    args.root = GameFolder().string();
    args.scenario = kSampleScenario;
    // A fixed seed makes the sample load, and so the sample save, come out the same in every run.
    SeedRandom(20110304);
    cGame* loaded = LoadGameFolder(args);
    if (loaded == nullptr) std::abort();
    return loaded;
  }();
  gGame = game;
  return *game;
}

const std::string& SampleSave() {
  static const std::string name = [] {
    cGame& game = SampleGame();
    // The same fixed time is used when a loaded save is written back, so that `Info.ini` can
    // compare equal byte for byte.
    game.saveContext->clock = [] { return sLocalTime{1940, 5, 10, 6, 15}; };
    if (!game.saveContext->SaveGame(u"Sample", true)) std::abort();
    return std::string("Sample");
  }();
  return name;
}

void ListSaveAnew(const std::string& save) {
  const std::filesystem::path folder = GameFolder() / "data/save" / save;
  const std::string was = ReadFile(folder / "file_digests.csv");
  // The files the game listed, in its order, each as it is now.
  std::string list;
  int count = 0;
  // Stepping `at` two past each CRLF ends the loop on a last line without one. For example, a list
  // of "#h", "a;..", "b;..", "#end;2;.." keeps "#h", rewrites a and b from the files as they are
  // now, and drops the old end line.
  for (std::size_t at = 0; at < was.size();) {
    std::size_t end = was.find("\r\n", at);
    if (end == std::string::npos) end = was.size();
    const std::string_view line(was.data() + at, end - at);
    at = end + 2;
    if (line.starts_with('#')) {
      // Comment lines count only before the first entry; later ones, such as the old end line, are
      // dropped because a new one is appended.
      if (count == 0) list += std::string(line) + "\r\n";
      continue;
    }
    const std::string file(line.substr(0, line.find(';')));
    const std::string bytes = ReadFile(folder / file);
    list += file + ";" + std::to_string(bytes.size()) + ";" + FastDigestHex(FastDigest(bytes)) + ";\r\n";
    ++count;
  }
  // The end line's digest covers the header and every entry line, but not the end line itself.
  list += "#end;" + std::to_string(count) + ";" + FastDigestHex(FastDigest(list)) + ";\r\n";
  WriteGameFile("data/save/" + save + "/file_digests.csv", list);
}

const std::string& ListedSaveFolder() {
  static const std::string name = [] {
    for (const std::u16string_view file : SaveFileNames()) {
      const std::string text = Utf16ToUtf8(file);
      // Info.ini carries the mark that says the save has its list.
      WriteGameFile("data/save/Listed/" + text, file == u"Info.ini"
                                                    ? std::string("[Save]\r\nFileList = file_digests.csv\r\n")
                                                    : "#" + text + "\r\n1;");
    }
    return std::string("Listed");
  }();
  return name;
}

std::string ListOfSaveFolder(bool md5) {
  const std::filesystem::path folder = GameFolder() / "data/save" / ListedSaveFolder();
  std::string list(md5 ? "# file;bytes;md5;\r\n" : "# file;bytes;xxh3;\r\n");
  int count = 0;
  for (const std::u16string_view file : SaveFileNames()) {
    const std::string bytes = ReadFile(folder / std::filesystem::path(file));
    list += Utf16ToUtf8(file) + ";" + std::to_string(bytes.size()) + ";" +
            (md5 ? Md5Hex(bytes) : FastDigestHex(FastDigest(bytes))) + ";\r\n";
    ++count;
  }
  // As in `ListSaveAnew`, the end line carries the entry count and a digest of everything written
  // before it, using whichever digest `md5` picks.
  return list + "#end;" + std::to_string(count) + ";" + (md5 ? Md5Hex(list) : FastDigestHex(FastDigest(list))) +
         ";\r\n";
}

}  // namespace tr::fuzz
