// The tables play and events add lines to: each, driven by what adds to it
// with every line at its widest, stops at its cap with a line naming who
// added nothing, and is then saved within the budget its load reads, and
// loads back whole.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "event_builders.h"
#include "events/auto_events.h"
#include "events/effect_dispatch.h"
#include "foundation/file_budgets.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "scenario/commanders_file.h"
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

class TableCapTest : public testing::Test {
 protected:
  TableCapTest() {
    SetGameRoot(dir_.path());
    dir_.Write("data/save/caps/.keep", "");
    game().convoys.Reset(game().CountryCount());
    from_ = naval_.AddPort(1);
    to_ = naval_.AddPort(1);
    for (const int x : {from_, to_}) {
      auto city = std::make_unique<cCity>();
      city->x = x;
      city->type = kCityPort;
      naval_.world().hex(x, 0).city = city.get();
      game().cities.push_back(std::move(city));
    }
  }
  ~TableCapTest() override { SetGameRoot({}); }
  cGame& game() { return naval_.game(); }

  // Adds lines until one is refused: how many were added, and the refusal.
  std::size_t AddUntilRefused(const std::function<std::size_t()>& held, const std::function<void(int)>& add) {
    const std::size_t before = held();
    for (int i = 0;; ++i) {
      log_.Clear();
      add(i);
      if (held() == before + static_cast<std::size_t>(i)) return static_cast<std::size_t>(i);
    }
  }

  NavalWorld naval_;
  TempDir dir_;
  LogCapture log_;
  int from_ = 0;
  int to_ = 0;
};

struct sGrowing {
  std::u16string_view file;
  std::u16string_view adder;  // who the refusal names
  std::function<std::size_t(cGame&)> held;
  std::function<void(cGame&, int, int, int)> add;  // the game, the line's index, the two ports
  std::function<bool(cGame&)> save;
  std::function<std::size_t(cGame&)> loaded;  // lines read back from the save
};

TEST_F(TableCapTest, EveryGrowingTableStopsAtItsCapAndItsSaveLoads) {
  const std::u16string name(99, u'n');
  const std::vector<sGrowing> tables{
      {u"commanders.csv", u"Effect Commander.AddNew at line 7",
       [](cGame& g) { return g.commanders.size(); },
       [&name](cGame& g, int, int, int) {
         // The widest numbers: a number of nine digits, the most skill and experience.
         if (g.commanders.empty()) {
           auto first = std::make_unique<sCommander>();
           first->id = 900000000;
           first->name = name;
           g.commanders.push_back(std::move(first));
         }
         ExecuteEffect(MakeEffect(u"Commander.AddNew", {2, 100, 1000000}, 7, {name}));
       },
       [](cGame& g) { return WriteCommanders(g, kFolder); },
       [](cGame& g) {
         LoadCommanders(g, kTemplate);
         return g.commanders.size();
       }},
      {u"convoys.csv", u"Effect Country.AddConvoy at line 7",
       [](cGame& g) {
         std::size_t held = 0;
         for (const auto& list : g.convoys.convoys) held += list.size();
         return held;
       },
       [](cGame&, int, int from, int to) {
         ExecuteEffect(MakeEffect(u"Country.AddConvoy", {2, 1, 1000000, double(from), 0, double(to), 0}));
       },
       [](cGame& g) { return WriteConvoys(g, kFolder); },
       [](cGame& g) {
         g.convoys.Load(g, kTemplate);
         std::size_t held = 0;
         for (const auto& list : g.convoys.convoys) held += list.size();
         return held;
       }},
      {u"auto_events.csv", u"Event -2147441705's automatic choice",
       [](cGame& g) { return g.autoEvents.pairs.size(); },
       [](cGame& g, int i, int, int) {
         g.autoEvents.AddIfNew(INT_MIN + i, INT_MIN);
       },
       [](cGame& g) { return g.autoEvents.Save(kFolder); },
       [](cGame& g) {
         g.autoEvents.Load(kTemplate);
         return g.autoEvents.pairs.size();
       }},
  };
  for (const sGrowing& table : tables) {
    SCOPED_TRACE(std::string(table.file.begin(), table.file.end()));
    const std::size_t added = AddUntilRefused([&] { return table.held(game()); },
                                              [&](int i) { table.add(game(), i, from_, to_); });
    ASSERT_GT(added, 100u);
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_TRUE(log_.lines()[0].starts_with(std::u16string(table.adder) + u": nothing added, " +
                                             std::u16string(table.file)))
        << Utf16ToUtf8(log_.lines()[0]);
    const std::size_t held = table.held(game());
    ASSERT_TRUE(table.save(game()));
    const std::string path = "data/save/caps/" + Utf16ToUtf8(table.file);
    const std::size_t bytes = dir_.Read(path).size();
    EXPECT_LE(bytes, FileBudgetOf(table.file, 0));
    EXPECT_EQ(table.loaded(game()), held);
  }
}

}  // namespace
}  // namespace tr::test
