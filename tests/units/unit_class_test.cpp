// The unit record: type codes and categories, names, numbering, copies, the
// harbour's fixed values, levels and placing on a hex.
#include <gtest/gtest.h>

#include "scenario/scenario_constants_layout.h"
#include "units/unit_fixture.h"

namespace tr {
namespace {

using test::UnitWorld;

// Each case gives the category set before SetType, the code passed to it and the category expected
// afterwards.
struct TypeCase {
  int startCategory;
  int code;
  int category;
};
class UnitType : public testing::TestWithParam<TypeCase> {};

// The type always takes the code, but only a known code changes the category. An unknown code
// keeps the category that was set first.
TEST_P(UnitType, SetsTheCategoryOfKnownCodesOnly) {
  cJednostkaMorska unit;
  unit.category = GetParam().startCategory;
  unit.SetType(GetParam().code);
  EXPECT_EQ(unit.type, GetParam().code);
  EXPECT_EQ(unit.category, GetParam().category);
}

// Codes 60 and 6 give land, 20 and 22 give air, and 40 and 45 give naval. Codes 7, 46 and -1 leave
// the starting category as it was: a start of 2 with code 7 stays 2.
INSTANTIATE_TEST_SUITE_P(Codes, UnitType,
                         testing::Values(TypeCase{2, 60, kCategoryLand}, TypeCase{2, 6, kCategoryLand},
                                         TypeCase{0, 20, kCategoryAir}, TypeCase{0, 22, kCategoryAir},
                                         TypeCase{1, 40, kCategoryNaval}, TypeCase{1, 45, kCategoryNaval},
                                         TypeCase{2, 7, 2}, TypeCase{1, 46, 1}, TypeCase{0, -1, 0}));

// A name of 99 characters is kept whole. One of 100 is cut to its first 99.
TEST(UnitName, KeepsAtMost99Units) {
  cJednostkaMorska unit;
  unit.SetName(std::u16string(99, u'a'));
  EXPECT_EQ(unit.name.size(), 99u);
  unit.SetName(std::u16string(100, u'b'));
  EXPECT_EQ(unit.name, std::u16string(99, u'b'));
}

class UnitRecord : public UnitWorld {};

// A new unit raises its side's counter and takes the raised value: land counter 41 becomes 42 and
// gives id 42, and air counter 7 gives id 8. A copy takes the original's id and leaves the counter
// untouched.
TEST_F(UnitRecord, NewUnitsTakeTheRaisedCounterAndCopiesKeepTheirNumber) {
  game().nextLandUnitId = 41;
  game().nextAirUnitId = 7;
  cJednostkaLadowa land;
  EXPECT_EQ(land.id, 42);
  EXPECT_EQ(game().nextLandUnitId, 42);
  EXPECT_EQ(land.turnsWithoutSupply, 1);
  EXPECT_EQ(land.lastX, -1);
  EXPECT_EQ(land.lastY, -1);
  EXPECT_EQ(land.commanderId, -1);
  EXPECT_EQ(land.turnsSinceParadrop, 3);
  EXPECT_EQ(land.category, kCategoryLand);

  cJednostkaLotnicza air;
  EXPECT_EQ(air.id, 8);
  EXPECT_EQ(air.turnsWithoutSupply, 0);
  EXPECT_EQ(air.category, kCategoryAir);

  // The fourth value of the move-range entry is its cost, so the copy's entry must show 4.
  land.moveRange.push_back({&land, 1, 2, 3, 4});
  land.name = u"Template";
  const cJednostkaLadowa copy(land);
  EXPECT_EQ(copy.id, 42);
  EXPECT_EQ(copy.name, u"Template");
  ASSERT_EQ(copy.moveRange.size(), 1u);
  EXPECT_EQ(copy.moveRange.front().cost, 4);
  EXPECT_EQ(game().nextLandUnitId, 42);
}

// Every setter and adder leaves the harbour's values fixed: strength 7, action points 0, supply 10
// and supply source (-1, -1). SetStrength returns the held 7, not the 5 it was given.
TEST_F(UnitRecord, HarbourKeepsItsFixedValues) {
  cMulberry harbour;
  EXPECT_EQ(harbour.type, kMulberryType);
  EXPECT_EQ(harbour.SetStrength(5), 7);
  EXPECT_EQ(harbour.strength, 7);
  harbour.AddStrength(-30);
  EXPECT_EQ(harbour.strength, 7);
  EXPECT_EQ(harbour.SetActionPoints(6), 0);
  harbour.AddActionPoints(3);
  EXPECT_EQ(harbour.actionPoints, 0);
  harbour.SetStartingActionPoints(4);
  EXPECT_EQ(harbour.startingActionPoints, 0);
  harbour.SetSupply(2);
  EXPECT_EQ(harbour.supply, 10);
  harbour.SetSupplySourceX(3);
  harbour.SetSupplySourceY(4);
  EXPECT_EQ(harbour.supplySourceX, -1);
  EXPECT_EQ(harbour.supplySourceY, -1);
  harbour.ResetActionPoints();
  EXPECT_EQ(harbour.actionPoints, 0);
  // Through the base class the same fixed values hold.
  cJednostka& asUnit = harbour;
  // Through a base-class reference the call still reaches the harbour's own setter, so action
  // points stay 0.
  asUnit.SetActionPoints(9);
  EXPECT_EQ(harbour.actionPoints, 0);
}

// A supply past the last level the rules' tables hold is held at that level;
// the last level itself and those below stay as given.
TEST_F(UnitRecord, SupplyIsHeldAtTheLastLevel) {
  // With kSupplyLevels levels the highest index is kSupplyLevels - 1. SetSupply returns the value
  // it stored.
  cJednostkaLadowa unit;
  EXPECT_EQ(unit.SetSupply(consts_layout::kSupplyLevels - 1), consts_layout::kSupplyLevels - 1);
  EXPECT_EQ(unit.SetSupply(consts_layout::kSupplyLevels), consts_layout::kSupplyLevels - 1);
  EXPECT_EQ(unit.supply, consts_layout::kSupplyLevels - 1);
  EXPECT_EQ(unit.SetSupply(3), 3);
}

// AddLevel(-1) at level 1 leaves both the level and the combat value as they were. With supply 1
// and no turns without supply, AddLevel(2) takes level 1 to 3 and the combat value from 55 to 100.
TEST_F(UnitRecord, LevelNeverFallsToZero) {
  cJednostkaLadowa unit;
  unit.level = 1;
  unit.combatValue = 55;
  unit.AddLevel(-1);
  EXPECT_EQ(unit.level, 1);
  EXPECT_EQ(unit.combatValue, 55);
  unit.turnsWithoutSupply = 0;
  unit.supply = 1;
  unit.AddLevel(2);
  EXPECT_EQ(unit.level, 3);
  EXPECT_EQ(unit.combatValue, 100);
}

// PlaceOnHex returns null for x of -1 or 12 and for the occupied (4, 4), and the unit stays on (2,
// 2). On success it returns the target hex, clears the old hex and sets x and y.
TEST_F(UnitRecord, PlaceOnHexMovesOnlyToFreeHexesOfTheMap) {
  cJednostkaLadowa& mover = AddLand(1, 2, 2);
  cJednostkaLadowa& blocker = AddLand(2, 4, 4);
  EXPECT_EQ(mover.PlaceOnHex(-1, 3), nullptr);
  EXPECT_EQ(mover.PlaceOnHex(12, 3), nullptr);
  EXPECT_EQ(mover.PlaceOnHex(4, 4), nullptr);
  EXPECT_EQ(mover.x, 2);
  EXPECT_EQ(map().GetHex(2, 2)->unit, &mover);

  EXPECT_EQ(mover.PlaceOnHex(5, 6), map().GetHex(5, 6));
  EXPECT_EQ(mover.x, 5);
  EXPECT_EQ(mover.y, 6);
  EXPECT_EQ(map().GetHex(2, 2)->unit, nullptr);
  EXPECT_EQ(map().GetHex(5, 6)->unit, &mover);
  EXPECT_EQ(map().GetHex(4, 4)->unit, &blocker);
}

// A unit at (-1, -1) stands on no hex. Moving it must not clear hex (0, 0), which holds another
// unit.
TEST_F(UnitRecord, PlacingAUnitFromOffTheMapLeavesHexZeroAlone) {
  cJednostkaLadowa& corner = AddLand(1, 0, 0);
  cJednostkaLadowa& reserve = AddLand(1, -1, -1);
  ASSERT_NE(reserve.PlaceOnHex(3, 3), nullptr);
  EXPECT_EQ(map().GetHex(0, 0)->unit, &corner);
}

// The owner country is looked up by the owner number. SetCommander stores the commander's id. A
// null commander stores -1, and GetCommander then returns null.
TEST_F(UnitRecord, OwnerCountryAndCommanderByNumber) {
  cJednostkaLadowa& unit = AddLand(2, 1, 1);
  EXPECT_EQ(unit.GetOwnerCountry(), &country(2));
  sCommander& commander = AddCommander(5, 2, 10, 10);
  unit.SetCommander(&commander);
  EXPECT_EQ(unit.commanderId, 5);
  EXPECT_EQ(unit.GetCommander(), &commander);
  unit.SetCommander(nullptr);
  EXPECT_EQ(unit.commanderId, -1);
  EXPECT_EQ(unit.GetCommander(), nullptr);
}

}  // namespace
}  // namespace tr
