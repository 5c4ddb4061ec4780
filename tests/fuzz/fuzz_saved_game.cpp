// A whole saved game of the sample, loaded as the game loads a save, with
// one of its files replaced by the input's bytes after the first: the first
// byte picks which, among every file a save is written with, so each file
// is read by its own reader amid the others as the game wrote them. The
// save is one of this version, its list written anew for the file given
// (the list itself aside), so the file meets this version's checks. A load
// that goes on is saved again, at the time the sample was saved, and every
// file, Info.ini included, must come back as it was loaded: what the load
// accepts and the game would write otherwise is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "foundation/fatal.h"
#include "foundation/text.h"
#include "fuzz_support.h"
#include "scenario/save_game.h"
#include "scenario/save_manifest.h"
#include "world/gra.h"
#include "world/scenario_check.h"

// The sample is loaded before the first input, outside its time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tr::fuzz::SampleSave();
  return 0;
}

namespace {

// The loaded game saved again: each file as the save it was loaded from held it.
void ExpectWrittenBack(tr::cGame& game, const std::string& folder) {
  using namespace tr;
  game.saveContext->clock = [] { return sLocalTime{1940, 5, 10, 6, 15}; };
  if (!game.saveContext->SaveGame(u"WrittenBack", true)) return;  // a save refused is said, not written in part
  const std::filesystem::path again = fuzz::GameFolder() / "data/save/WrittenBack";
  for (const std::u16string_view name : SaveFileNames()) {
    std::ifstream in(again / std::filesystem::path(name), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream was(fuzz::GameFolder() / (folder + Utf16ToUtf8(name)), std::ios::binary);
    const std::string loadedFrom((std::istreambuf_iterator<char>(was)), std::istreambuf_iterator<char>());
    if (written == loadedFrom) continue;
    std::fprintf(stderr, "%s loaded and written back otherwise (%zu bytes loaded, %zu written)\n",
                 Utf16ToUtf8(name).c_str(), loadedFrom.size(), written.size());
    if (std::getenv("FUZZ_NO_ABORT") == nullptr) std::abort();
  }
  std::filesystem::remove_all(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tr;
  const std::string& save = fuzz::SampleSave();
  const std::string folder = "data/save/" + save + "/";
  static const std::map<std::u16string_view, std::string> sound = [&folder] {
    std::map<std::u16string_view, std::string> files;
    for (const std::u16string_view name : SaveFileNames()) {
      std::ifstream in(fuzz::GameFolder() / (folder + Utf16ToUtf8(name)), std::ios::binary);
      files[name] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::ifstream in(fuzz::GameFolder() / (folder + Utf16ToUtf8(kSaveManifestFile)), std::ios::binary);
    files[kSaveManifestFile] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return files;
  }();
  if (size == 0) return 0;
  const std::vector<std::u16string_view> names = SaveFileNames();
  const std::u16string_view name = names[data[0] % names.size()];
  const std::string file = folder + Utf16ToUtf8(name);
  fuzz::WriteGameFile(file, fuzz::Bytes(data + 1, size - 1));
  // A save of this version, its list as the game would write it for the file given.
  const bool listed = name != kSaveManifestFile;
  if (listed) fuzz::ListSaveAnew(save);
  sGameFolderArgs args;
  args.root = fuzz::GameFolder().string();
  args.save = save;
  gGame = nullptr;
  cGame* loaded = nullptr;
  bool refused = false;
  try {
    loaded = LoadGameFolder(args);
  } catch (const FatalExitError&) {
    // A refused load leaves the game it began as the running one.
    loaded = gGame;
    refused = true;
  }
  if (!refused && loaded != nullptr) ExpectWrittenBack(*loaded, folder);
  delete loaded;
  gGame = nullptr;
  fuzz::WriteGameFile(file, sound.at(name));
  if (listed) fuzz::WriteGameFile(folder + Utf16ToUtf8(kSaveManifestFile), sound.at(kSaveManifestFile));
  return 0;
}
