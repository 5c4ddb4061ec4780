// The tables play and events add lines to, each driven by what adds to it
// with every line at its widest: it stops at its cap with a line naming who
// added nothing, is saved within the budget its load reads, and loads back.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "event_builders.h"
#include "events/effect_dispatch.h"
#include "foundation/file_budgets.h"
#include "foundation/text.h"
#include "scenario/commanders_file.h"
#include "scenario/table_room.h"
#include "support/log_capture.h"
#include "support/naval_world.h"
#include "support/temp_dir.h"
#include "turn/convoy.h"
#include "world/city.h"
#include "world/gra.h"

namespace tr::test {
namespace {

constexpr std::u16string_view kFolder = u"data\\save\\caps";
constexpr std::u16string_view kTemplate = u"data\\save\\caps\\%s";

std::size_t Convoys(const cGame& game) {
  std::size_t held = 0;
  for (const auto& list : game.convoys.convoys) held += list.size();
  return held;
}

TEST(TableCaps, EveryGrowingTableStopsAtItsCapAndItsSaveLoads) {
  NavalWorld naval;
  cGame& game = naval.game();
  TempDir dir;
  const ScopedGameRoot root(dir.path());
  dir.Write("data/save/caps/.keep", "");
  game.convoys.Reset(game.CountryCount());
  cCity* ports[2];
  for (cCity*& port : ports) {
    auto city = std::make_unique<cCity>();
    city->x = naval.AddPort(1);
    city->type = kCityPort;
    port = city.get();
    naval.world().hex(city->x, 0).city = city.get();
    game.cities.push_back(std::move(city));
  }
  // A scenario's events past the cap, registered at its start all at once.
  for (std::size_t i = 0; i <= MostLines(kAutoEventsFields, 0); ++i) {
    game.events->events.emplace_back().eventID = INT_MIN + static_cast<std::int32_t>(i);
    game.events->events.back().options = {{.optionID = INT_MIN, .chanceAI = 0}};
  }
  const std::u16string name(99, u'n');
  ExecuteEffect(MakeEffect(u"Commander.AddNew", {2, 100, 1000000}, 7, {name}));
  game.commanders.back()->id = 900000000;  // the next ones have nine digits
  const struct {
    std::u16string_view file, adder;
    std::function<std::size_t()> held;
    std::function<void(int)> add;
    std::function<bool()> save;
    std::function<void()> load;
  } tables[] = {
      {u"commanders.csv", u"Effect Commander.AddNew at line 7", [&] { return game.commanders.size(); },
       [&](int) { ExecuteEffect(MakeEffect(u"Commander.AddNew", {2, 100, 1000000}, 7, {name})); },
       [&] { return WriteCommanders(game, kFolder); }, [&] { LoadCommanders(game, kTemplate); }},
      {u"convoys.csv", u"Effect Country.AddConvoy at line 7", [&] { return Convoys(game); },
       [&](int) { ExecuteEffect(MakeEffect(u"Country.AddConvoy", {2, 1, 1000000, ports[0]->x, 0, ports[1]->x, 0})); },
       [&] { return WriteConvoys(game, kFolder); }, [&] { game.convoys.Load(game, kTemplate); }},
      // The computer's convoys share that table, now full.
      {u"convoys.csv", u"[AI]: a supply convoy of country 2", [&] { return Convoys(game); },
       [&](int) { game.convoys.AddSupplyConvoy(ports[0], ports[1], 2); },
       [&] { return WriteConvoys(game, kFolder); }, [&] { game.convoys.Load(game, kTemplate); }},
      {u"auto_events.csv", u"Event -2147441705's automatic choice", [&] { return game.autoEvents.pairs.size(); },
       [&](int i) { if (i == 0) game.RegisterAutoEvents(); }, [&] { return game.autoEvents.Save(kFolder); },
       [&] { game.autoEvents.Load(kTemplate); }},
      {u"auto_events.csv", u"Event -1073741824's automatic choice", [&] { return game.autoEvents.pairs.size(); },
       [&](int i) { game.autoEvents.AddIfNew(INT_MIN / 2 + i, INT_MIN); }, [&] { return game.autoEvents.Save(kFolder); },
       [&] { game.autoEvents.Load(kTemplate); }},
  };
  for (const auto& table : tables) {
    SCOPED_TRACE(Utf16ToUtf8(table.file));
    LogCapture log;
    std::size_t held = table.held();
    // Far past every cap: a table without one stops here, not at its cap.
    for (int i = 0; i < 50000 && (table.add(i), table.held() > held); ++i) held = table.held();
    ASSERT_GT(held, 100u);
    EXPECT_EQ(log.lines(), std::vector<std::u16string>{std::u16string(table.adder) + u": nothing added, " +
                                                       std::u16string(table.file) + u" holds the " +
                                                       Utf8ToUtf16(std::to_string(held)) +
                                                       u" lines a save of it can hold"});
    ASSERT_TRUE(table.save());
    EXPECT_LE(dir.Read("data/save/caps/" + Utf16ToUtf8(table.file)).size(), FileBudgetOf(table.file, 0));
    table.load();
    EXPECT_EQ(table.held(), held);
  }
}

}  // namespace
}  // namespace tr::test
