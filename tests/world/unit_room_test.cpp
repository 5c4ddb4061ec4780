// The units a game holds against its caps: each list that holds units of a
// kind counted, each one once, and the transports made for land units at sea
// left out of the warships.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/fatal.h"
#include "foundation/unit_caps.h"
#include "support/log_capture.h"
#include "support/world_builder.h"
#include "units/jednostka_morska.h"
#include "world/unit_room.h"

namespace tr {
namespace {

// Every list holds its own number of units (none alike, none 0 or 1), so a
// list left out, counted twice or counted for another kind changes a count.
class UnitRoomTest : public testing::Test {
 protected:
  UnitRoomTest() {
    cGame& game = world.game();
    for (int i = 0; i < 2; ++i) world.PlaceLandUnit(1, i, 0);
    for (int i = 0; i < 3; ++i) world.PlaceAirUnit(1, i, 1);
    cJednostkaLadowa* carried = nullptr;
    for (int i = 0; i < 4; ++i) carried = AddTo(game.aboardUnitsA);
    for (int i = 0; i < 5; ++i) AddTo(game.aboardUnitsB);
    for (int i = 0; i < 6; ++i) AddReserve<cJednostkaLadowa>(kCategoryLand);
    for (int i = 0; i < 7; ++i) AddReserve<cJednostkaLotnicza>(kCategoryAir);
    // Warships in fleets and in reserve, and transports carrying land units.
    for (int i = 0; i < 8; ++i) game.navalUnits.push_back(Ship(nullptr));
    for (int i = 0; i < 9; ++i) game.navalUnits.push_back(Ship(carried));
    for (int i = 0; i < 10; ++i) game.navalReserve.push_back(Ship(nullptr));
  }

  cJednostkaLadowa* AddTo(cUnitList<cJednostkaLadowa>& list) {
    auto unit = std::make_unique<cJednostkaLadowa>();
    unit->owner = 1;
    unit->category = kCategoryLand;
    cJednostkaLadowa* added = unit.get();
    list.push_back(std::move(unit));
    return added;
  }
  template <typename Unit>
  void AddReserve(int category) {
    auto unit = std::make_unique<Unit>();
    unit->owner = 1;
    unit->category = category;
    world.game().reservePool.push_back(std::move(unit));
  }
  static std::unique_ptr<cJednostkaMorska> Ship(cJednostkaLadowa* carried) {
    auto ship = std::make_unique<cJednostkaMorska>();
    ship->owner = 1;
    ship->category = kCategoryNaval;
    ship->SetType(carried != nullptr ? kCargoShip : kCruiser);
    ship->carriedUnit = carried;
    return ship;
  }

  test::TestWorld world{4, 4, 1};
};

TEST_F(UnitRoomTest, EveryListOfAKindIsCountedOnceAndTransportsAreNoWarships) {
  EXPECT_EQ(UnitsHeld(world.game(), kCategoryLand), 2 + 4 + 5 + 6);
  EXPECT_EQ(UnitsHeld(world.game(), kCategoryAir), 3 + 7);
  EXPECT_EQ(UnitsHeld(world.game(), kCategoryNaval), 8 + 10);
}

// A cap is reached by units in any list: one more land unit aboard a ship
// fills the last place, and the next is refused, naming who adds it.
TEST_F(UnitRoomTest, TheLastPlaceIsTakenByAUnitAboardAndTheNextIsRefused) {
  cGame& game = world.game();
  while (UnitsHeld(game, kCategoryLand) < kMostLandUnits - 1) AddReserve<cJednostkaLadowa>(kCategoryLand);
  EXPECT_TRUE(RoomForUnit(game, kCategoryLand, u"A test"));
  AddTo(game.aboardUnitsB);
  test::LogCapture log;
  EXPECT_FALSE(RoomForUnit(game, kCategoryLand, u"A test"));
  EXPECT_TRUE(log.ContainsText(u"A test: none added, the game holds the 19000 land units a game may hold"));
  // Ships have room still: a cap is of its own kind.
  EXPECT_TRUE(RoomForUnit(game, kCategoryNaval, u"A test"));
}


// A game at its cap loads, as the game made it; one past it never was made by
// the game, and is refused.
TEST_F(UnitRoomTest, AGameAtItsCapLoadsAndOnePastIsRefused) {
  cGame& game = world.game();
  while (UnitsHeld(game, kCategoryAir) < kMostAirUnits) AddReserve<cJednostkaLotnicza>(kCategoryAir);
  EXPECT_NO_THROW(CheckUnitCaps(game));
  AddReserve<cJednostkaLotnicza>(kCategoryAir);
  test::LogCapture log;
  EXPECT_THROW(CheckUnitCaps(game), FatalExitError);
  EXPECT_TRUE(log.ContainsText(u"The game holds 4001 air units, more than the 4000 a game may hold"));
}

}  // namespace
}  // namespace tr
