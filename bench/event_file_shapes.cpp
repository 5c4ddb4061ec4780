// The load of one scenario event file in the shapes a stranger may give it,
// each within the bytes and nodes the load allows: the parser's cost grows
// with the square of the attributes of one element, the other shapes with
// their nodes. Every file within its limits should load within 2 s; an
// element of more attributes than the load allows is refused at the scan.
//
// The sample scenario with event files of many events in its place, started
// as a new game and loaded from its save: one file of the most small events
// the nodes allow, and a file of many events before a list of thousands of
// lines naming one small file. Each should cost under 2 s of CPU, and grow
// with the events, not their square (the first is given at half its events too).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "events/zdarzenia.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "scenario/save_game.h"
#include "scratch_folder.h"
#include "world/game_start.h"
#include "world/gra.h"

namespace {

constexpr std::size_t kEventFilesBytes = 8 * 1024 * 1024;
constexpr int kMostNodes = 200000;
constexpr int kMostAttributes = 64;

// An attribute name of `length` letters ending in the number, so that names
// of one length differ only at their end: the parser's comparison of two
// names runs through all of them.
std::string AttributeName(int number, int length) {
  const std::string digits = std::to_string(number);
  return std::string(static_cast<std::size_t>(length) - digits.size(), 'a') + digits;
}

// One element of `count` attributes, each an empty value.
std::string ElementWithAttributes(int count, int nameLength) {
  std::string xml = "<x";
  for (int i = 0; i < count; ++i) xml += " " + AttributeName(i, nameLength) + "=\"\"";
  return xml + "/>\n";
}

std::string EventsFile(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<events>\n" + body + "</events>\n";
}

// The nodes the file's frame takes besides its body (the declaration and the root).
constexpr int kFrameNodes = 2;

// The event files of scenario "B" under a scratch game root, with a game of
// one country for the checks after the parse.
class ShapeLoad {
 public:
  explicit ShapeLoad(const std::string& xml) {
    const std::filesystem::path folder = root_.path() / "data" / "scenarios" / "B";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "event_files.txt") << "data\\scenarios\\B\\events.xml\r\n";
    std::ofstream(folder / "events.xml", std::ios::binary) << xml;
    bytes_ = xml.size();
    tr::SetGameRoot(root_.path());
    game_ = std::make_unique<tr::cGame>();
    tr::gGame = game_.get();
    auto country = std::make_unique<tr::cCountry>();
    country->id = 1;
    game_->countries.push_back(std::move(country));
  }
  ~ShapeLoad() {
    tr::gGame = nullptr;
    game_.reset();
    tr::SetGameRoot({});
  }

  // The whole load of the file; false when it is refused.
  static bool Load() {
    const tr::cFatalExitThrows throws;
    tr::cEventEngine engine;
    try {
      engine.OpenEventFiles(u"B");
      engine.ValidateEventsFile();
      engine.LoadAllEvents();
    } catch (const tr::FatalExitError&) {
      return false;
    }
    return true;
  }

  void Run(benchmark::State& state) const {
    bool loaded = false;
    for (auto _ : state) benchmark::DoNotOptimize(loaded = Load());
    state.counters["bytes"] = static_cast<double>(bytes_);
    state.counters["loaded"] = loaded ? 1 : 0;
  }

 private:
  tr::bench::ScratchFolder root_{"event_shapes"};
  std::unique_ptr<tr::cGame> game_;
  std::size_t bytes_ = 0;
};

// One element of as many attributes as the nodes allow (the shape that took
// minutes): refused when the scan meets its 65th attribute.
void BM_OneElementOfManyAttributes(benchmark::State& state) {
  const ShapeLoad load(EventsFile(ElementWithAttributes(static_cast<int>(state.range(0)), 8)));
  load.Run(state);
}
BENCHMARK(BM_OneElementOfManyAttributes)->Arg(10000)->Arg(40000)->Arg(kMostNodes - 10)->Unit(benchmark::kMillisecond);

// Empty elements up to the nodes allowed.
void BM_ManyElements(benchmark::State& state) {
  std::string body;
  for (int i = kFrameNodes; i < kMostNodes; ++i) body += "<p/>";
  const ShapeLoad load(EventsFile(body));
  load.Run(state);
}
BENCHMARK(BM_ManyElements)->Unit(benchmark::kMillisecond);

// An element and a text after it, up to the nodes allowed.
void BM_ManyTexts(benchmark::State& state) {
  std::string body;
  for (int i = kFrameNodes; i + 2 <= kMostNodes; i += 2) body += "<p/>t";
  const ShapeLoad load(EventsFile(body));
  load.Run(state);
}
BENCHMARK(BM_ManyTexts)->Unit(benchmark::kMillisecond);

// The worst accepted: elements of the most attributes allowed, of names of
// one length that differ only at their end, as many as the nodes (short
// names) or the bytes (long names) allow. The parser's comparisons then cost
// the bytes times the attributes of an element, whatever the names' length.
void BM_ElementsOfTheMostAttributes(benchmark::State& state) {
  const int nameLength = static_cast<int>(state.range(0));
  const std::string element = ElementWithAttributes(kMostAttributes, nameLength);
  const std::size_t byNodes = (kMostNodes - kFrameNodes) / (kMostAttributes + 1);
  const std::size_t byBytes = (kEventFilesBytes - EventsFile("").size()) / element.size();
  std::string body;
  for (std::size_t i = 0; i < std::min(byNodes, byBytes); ++i) body += element;
  const ShapeLoad load(EventsFile(body));
  load.Run(state);
}
BENCHMARK(BM_ElementsOfTheMostAttributes)->Arg(8)->Arg(36)->Arg(120)->Arg(1000)->Unit(benchmark::kMillisecond);

constexpr char16_t kScenarioTemplate[] = u"data\\scenarios\\E\\%s";
constexpr char kListLine[] = "data\\scenarios\\E\\";

// A copy of the built game folder with the sample scenario copied as "E",
// listing the given event files in place of its own. The short names let
// the list's budget hold the most lines a scenario may give it.
class cEventScenario {
 public:
  cEventScenario(const std::string& list, const std::vector<std::pair<std::string, std::string>>& files) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy(TR_GAME_DIR, root_.path(), fs::copy_options::recursive | fs::copy_options::skip_symlinks, error);
    for (const char* folder : {"data/save", "data/pbem"}) {
      fs::remove_all(root_.path() / folder, error);
      fs::create_directories(root_.path() / folder, error);
    }
    const fs::path scenario = root_.path() / "data" / "scenarios" / "E";
    fs::copy(root_.path() / "data" / "scenarios" / "NorthernTide", scenario, fs::copy_options::recursive, error);
    // The game reads its events from the scenario its Info.ini names.
    std::string info;
    {
      std::ifstream in(scenario / "Info.ini", std::ios::binary);
      info.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string key = "ScenarioName=";
    const std::size_t at = info.find(key);
    if (at != std::string::npos) info.replace(at + key.size(), std::string_view("NorthernTide").size(), "E");
    std::ofstream(scenario / "Info.ini", std::ios::binary | std::ios::trunc) << info;
    std::ofstream(scenario / "event_files.txt", std::ios::binary | std::ios::trunc) << list;
    for (const auto& [name, xml] : files) {
      std::ofstream(scenario / name, std::ios::binary | std::ios::trunc) << xml;
      bytes_ += xml.size();
    }
    tr::SetGameRoot(root_.path());
  }
  ~cEventScenario() {
    Drop();
    tr::SetGameRoot({});
  }
  cEventScenario(const cEventScenario&) = delete;
  cEventScenario& operator=(const cEventScenario&) = delete;

  // The game started from the scenario (loadedGame 0) or from a save (1);
  // null when it is refused.
  static tr::cGame* Start(std::u16string_view folderTemplate, std::int32_t loadedGame) {
    const tr::cFatalExitThrows throws;
    try {
      return tr::LoadNewScenario(folderTemplate, loadedGame);
    } catch (const tr::FatalExitError&) {
      return nullptr;
    }
  }
  static tr::cGame* NewGame() { return Start(kScenarioTemplate, 0); }
  static void Drop() {
    delete tr::gGame;
    tr::gGame = nullptr;
  }
  std::size_t bytes() const { return bytes_; }

 private:
  tr::bench::ScratchFolder root_{"event_game"};
  std::size_t bytes_ = 0;
};


// An event of the fewest nodes the load keeps (the element, its four
// attributes, one option), or of nine with the option's weight too.
std::string SmallEvent(int id, bool weighted) {
  return "<event eventID=\"" + std::to_string(id) +
         "\" countryID=\"1\" visibleByPlayer=\"1\" oneTimeChecking=\"0\"><options>" +
         (weighted ? "<option optionID=\"1\" chanceAI=\"1\"/>" : "<option/>") + "</options></event>\r\n";
}

std::string ManyEvents(int count, bool weighted) {
  std::string body;
  for (int id = 0; id < count; ++id) body += SmallEvent(id, weighted);
  return EventsFile(body);
}

// The whole start, or load, in each iteration; the events it holds and the
// automatic events it recorded are checked against `events`.
void TimeStarts(benchmark::State& state, const cEventScenario& scenario, std::u16string_view folderTemplate,
                std::int32_t loadedGame, std::size_t events) {
  for (auto _ : state) {
    const tr::cGame* game = cEventScenario::Start(folderTemplate, loadedGame);
    state.PauseTiming();
    const bool whole = game != nullptr && game->events->events.size() == events &&
                       game->autoEvents.pairs.size() == events;
    cEventScenario::Drop();
    state.ResumeTiming();
    if (!whole) {
      state.SkipWithError("the game did not start with every event");
      break;
    }
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["event_bytes"] = static_cast<double>(scenario.bytes());
}

// range(0) events of nine nodes in one file, at a new game.
void BM_NewGameOfManySmallEvents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const cEventScenario scenario(std::string(kListLine) + "events.xml\r\n", {{"events.xml", ManyEvents(count, true)}});
  TimeStarts(state, scenario, kScenarioTemplate, 0, static_cast<std::size_t>(count));
}
BENCHMARK(BM_NewGameOfManySmallEvents)
    ->Arg(11055)
    ->Arg(22111)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);

// 28,000 events of the fewest nodes: 24,800 in one file, then 3,200 list
// lines naming one file of one event (its copies after the first are left
// out as numbers taken). The list holds 64,000 of the 65,536 bytes it may,
// the files 199,200 of the 200,000 nodes.
constexpr int kEventsBeforeTheList = 24800;
constexpr int kListedAgain = 3200;
cEventScenario OftenListedScenario() {
  std::string list = std::string(kListLine) + "events.xml\r\n";
  for (int i = 0; i < kListedAgain; ++i) list += std::string(kListLine) + "ev\n";
  return cEventScenario(list, {{"events.xml", ManyEvents(kEventsBeforeTheList, false)},
                               {"ev", "<events>" + SmallEvent(kEventsBeforeTheList, false) + "</events>"}});
}

void BM_NewGameOfAFileListedOften(benchmark::State& state) {
  const cEventScenario scenario = OftenListedScenario();
  TimeStarts(state, scenario, kScenarioTemplate, 0, kEventsBeforeTheList + 1);
}
BENCHMARK(BM_NewGameOfAFileListedOften)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2);

void BM_LoadSaveOfAFileListedOften(benchmark::State& state) {
  const cEventScenario scenario = OftenListedScenario();
  tr::cGame* game = cEventScenario::NewGame();
  const bool saved = game != nullptr && game->saveContext->SaveGame(u"bench", true);
  cEventScenario::Drop();
  if (!saved) {
    state.SkipWithError("the game was not saved");
    return;
  }
  TimeStarts(state, scenario, u"data\\save\\bench\\%s", 1, kEventsBeforeTheList + 1);
}
BENCHMARK(BM_LoadSaveOfAFileListedOften)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2);

}  // namespace
