// The room a save takes for the tables a scenario fixes: what a start
// measures from a city as the scenario gives it holds the same city with
// every value play may give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/file_budgets.h"
#include "foundation/text.h"
#include "scenario/cities_file.h"
#include "scenario/city_info_files.h"
#include "scenario/countries_file.h"
#include "scenario/save_room.h"
#include "scenario/saved_fields.h"
#include "scenario/table_writer.h"
#include "support/world_builder.h"
#include "world/city.h"
#include "world/relations.h"
#include "world/value_limits.h"

namespace tr {
namespace {

constexpr std::u16string_view kFolder = u"data\\save\\measured";

class SaveRoomTest : public testing::Test {
 protected:
  cCity& AddCity(std::u16string name) {
    auto city = std::make_unique<cCity>();
    city->name = std::move(name);
    city->x = 3;
    city->y = 2;
    city->type = kCityNormal;
    city->victoryPoints = 5;
    city->productionPoints = 2.5f;
    city->supply = 1;
    city->bombedPP = 0;
    world.game().cities.push_back(std::move(city));
    return *world.game().cities.back();
  }
  std::string WrittenCities() {
    const cTableRehearsal rehearsal;
    EXPECT_TRUE(WriteCities(world.game(), kFolder));
    return rehearsal.Written(u"cities.csv");
  }

  test::TestWorld world{4, 4, 2};
};

// The widest a city's row is written: each value at an end of its range,
// and production points of every size play gives them, from the finest up,
// with the most digits a float of each size takes to be given back.
TEST_F(SaveRoomTest, WhatTheStartMeasuresHoldsEveryValuePlayMayWrite) {
  cCity& city = AddCity(u"Calder Bay");
  const sSavedRoom measured = WidestSavedTable(kCitiesFields, WrittenCities());
  std::vector<float> productions{static_cast<float>(kMaxCityProduction), static_cast<float>(kFinestCityProduction),
                                 0.123457f, 0.000001f};
  for (float size = static_cast<float>(kFinestCityProduction); size < kMaxCityProduction; size *= 2) {
    for (const float steps : {1.0f, 3.0f, 0x1p22f - 1, 0x1p23f - 1}) productions.push_back(size * (1 + steps * 0x1p-23f));
  }
  for (const float production : productions) {
    city.x = 65534;
    city.y = 65534;
    city.victoryPoints = 100000;
    city.productionPoints = production;
    city.bombedPP = 100000;
    EXPECT_LE(WrittenCities().size(), measured.bytes) << production;
  }
  // Nothing is widened that play never writes wider: the name stands as it is.
  EXPECT_EQ(measured.largestField, u"Production Points");
  // The room is what play writes, not what any float would: the smallest one
  // takes more.
  city.productionPoints = std::numeric_limits<float>::denorm_min();
  EXPECT_GT(WrittenCities().size(), measured.bytes);
}

// Cities that a scenario's file holds within its budget, whose saved rows
// would not fit: refused, by the file, the field that grows in play (not the
// names, which take more but stay as they are), how many cities fit and the
// limit; one city fewer of the same kind fits.
TEST_F(SaveRoomTest, TheTableWhoseSavesWouldNotFitIsNamedWithItsFieldAndLimit) {
  const std::u16string name(99, u'c');
  const std::uint64_t budget = FileBudgetOf("cities.csv", 0);
  AddCity(name);
  const std::uint64_t row = WidestSavedTable(kCitiesFields, WrittenCities()).bytes;
  AddCity(name);
  const std::uint64_t perCity = WidestSavedTable(kCitiesFields, WrittenCities()).bytes - row;
  const std::uint64_t header = row - perCity;
  while (header + perCity * (world.game().cities.size() + 1) <= budget) AddCity(name);
  EXPECT_TRUE(SaveRoomShortfalls(world.game()).empty());

  AddCity(name);
  const auto shortfalls = SaveRoomShortfalls(world.game());
  ASSERT_EQ(shortfalls.size(), 1u);
  EXPECT_EQ(shortfalls[0].file, u"cities.csv");
  EXPECT_EQ(shortfalls[0].field, u"Production Points");
  EXPECT_EQ(shortfalls[0].lines, world.game().cities.size());
  EXPECT_EQ(shortfalls[0].mostLines, world.game().cities.size() - 1);
  EXPECT_EQ(shortfalls[0].budget, budget);
  EXPECT_EQ(shortfalls[0].bytes, header + perCity * world.game().cities.size());

  // Names cut by the bytes past the budget: a save that fills it to its last
  // byte fits, and one byte more does not.
  std::uint64_t over = shortfalls[0].bytes - budget;
  for (auto& city : world.game().cities) {
    const std::uint64_t cut = std::min<std::uint64_t>(over, city->name.size() - 1);
    city->name.resize(city->name.size() - cut);
    over -= cut;
  }
  ASSERT_EQ(over, 0u);
  EXPECT_TRUE(SaveRoomShortfalls(world.game()).empty());
  world.game().cities.front()->name += u'c';
  EXPECT_EQ(SaveRoomShortfalls(world.game()).size(), 1u);
}


// At the most countries a game holds, the countries' table and the losses of
// every pair, each number at its widest, fit the budgets their loads read
// within: no scenario is refused for them, and no game of it fails to save.
TEST(SaveRoomOfCountries, EveryCountryAtItsWidestFitsItsBudget) {
  test::TestWorld world{4, 4, 255};
  ASSERT_EQ(world.game().CountryCount(), 255);
  // Their texts at the longest the game keeps.
  for (int id = 1; id <= 255; ++id) {
    cCountry& country = world.country(id);
    country.name = std::u16string(99, u'n');
    country.skinsName = std::u16string(99, u's');
  }
  for (const auto& [name, table, write] :
       {std::tuple{"countries.csv", &kCountriesFields, &WriteCountries},
        std::tuple{"losses.csv", &kLossesFields, &WriteLosses}}) {
    const cTableRehearsal rehearsal;
    ASSERT_TRUE(write(world.game(), kFolder)) << name;
    const std::uint64_t widest = WidestSavedTable(*table, rehearsal.Written(Utf8ToUtf16(name))).bytes;
    EXPECT_LE(widest, FileBudgetOf(name, 0)) << name;
  }
}

// A city's supply and convoy rows hold no value for a country the rules have
// not reached yet: the start counts a cell for each, at its widest, so that
// once every country's value is in, each row at its widest takes the room
// measured, to the byte, and the cities a save holds are as many.
TEST_F(SaveRoomTest, ACitysSupplyAndConvoyRowsAreMeasuredWithACellForEveryCountry) {
  const auto countries = static_cast<std::size_t>(world.game().CountryCount());
  ASSERT_GE(countries, 2u);
  cCity& none = AddCity(u"Calder Bay");
  cCity& some = AddCity(u"Ostmark");
  some.supplyInfo = {7};
  // The convoy rules reached one first: its convoy row is full, its supply row not.
  none.convoyInfo.assign(countries, false);
  const std::vector<sTableSaveRoom> rooms = MeasuredSaveRooms(world.game());
  const auto measured = [](const std::vector<sTableSaveRoom>& in, std::u16string_view file) {
    const auto room = std::find_if(in.begin(), in.end(), [&](const auto& r) { return r.file == file; });
    return room == in.end() ? sTableSaveRoom{} : *room;
  };
  for (cCity* city : {&none, &some}) {
    city->x = 65534;
    city->y = 65534;
    city->supplyInfo.assign(countries, 50);
    city->convoyInfo.assign(countries, true);
  }
  const std::vector<sTableSaveRoom> filled = MeasuredSaveRooms(world.game());
  const cTableRehearsal rehearsal;
  ASSERT_TRUE(WriteCitiesSupplyInfo(world.game(), kFolder));
  ASSERT_TRUE(WriteCitiesConvoyInfo(world.game(), kFolder));
  for (const std::u16string_view file : {u"cities_supply_info.csv", u"cities_convoy_info.csv"}) {
    EXPECT_EQ(rehearsal.Written(file).size(), measured(rooms, file).bytes) << Utf16ToUtf8(file);
    EXPECT_EQ(measured(filled, file).mostLines, measured(rooms, file).mostLines) << Utf16ToUtf8(file);
  }
}

}  // namespace
}  // namespace tr
