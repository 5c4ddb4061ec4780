// The hex and attack panels: what the hex panel shows of cities, resources,
// sea zones and other hexes, when it offers the artificial harbour and what building
// one does; what the attack panel shows of a plan; how both move with their
// toggle icons; and that every text they and the combat result show exists
// in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/input_routing.h"
#include "app/modal_stack.h"
#include "dialogs/attack_panel.h"
#include "dialogs/combat_result_dialog.h"
#include "dialogs/hex_panel.h"
#include "foundation/format.h"
#include "foundation/gui_layout.h"
#include "foundation/string_base.h"
#include "foundation/text.h"
#include "foundation/unit_caps.h"
#include "gui/edit_box.h"
#include "gui/image.h"
#include "gui/memo.h"
#include "gui/static.h"
#include "support/english_texts.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"
#include "support/world_builder.h"
#include "units/attack.h"
#include "units/combat_result.h"
#include "units/jednostka_ladowa.h"
#include "world/city.h"
#include "world/unit_room.h"

namespace tr {
namespace {

// Each test gets a fresh world with country 1 as the player's country, and new hex and attack
// panels installed as the global panels the game code reaches through gHexPanel and gAttackPanel.
class MapPanelsTest : public test::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The shipped layout must load before any panel is built, since the panels' controls are
    // placed from it.
    ASSERT_TRUE(LoadShippedLayout());
    world_ = std::make_unique<test::TestWorld>(6, 6, 3);
    game().playerControl.currentCountry = &world_->country(1);
    hexPanel_ = new cHexPanel();
    attackPanel_ = new cAttackPanel();
    gHexPanel = hexPanel_;
    gAttackPanel = attackPanel_;
  }
  // The attack plan is dropped while the panels and the world still exist, and the panels are
  // destroyed before the world they point into is reset.
  void TearDown() override {
    game().playerControl.DropAttack();
    DestroyGamePanels();
    world_.reset();
    ScreenFixture::TearDown();
  }
  cGame& game() { return world_->game(); }
  cCountry& country(int id) { return world_->country(id); }
  sHex& hex(int x, int y) { return world_->hex(x, y); }
  void Constant(int slot, double value) { game().constants.SetSlot(slot, value); }

  static std::u16string Field(cDialog& panel, int id) {
    auto* field = static_cast<CDXUTEditBox*>(panel.GetControlOfType(id, kControlEditBox));
    return field != nullptr ? field->GetText() : u"<none>";
  }
  static std::u16string Hint(cDialog& panel, int id) {
    CDXUTControl* control = panel.GetControl(id);
    return control != nullptr ? control->GetHint() : u"<none>";
  }
  // The panel reads the selection only when Update runs, so every change to a hex must be followed
  // by another Select to be seen.
  void Select(int x, int y) {
    game().playerControl.selectedHex = &hex(x, y);
    hexPanel_->Update();
  }
  // The game's city list owns the city while the hex keeps only a raw pointer to it; every city is
  // named Brenn, which the name field checks rely on.
  cCity& City(int x, int y, int type) {
    auto city = std::make_unique<cCity>();
    city->x = x;
    city->y = y;
    city->type = type;
    city->name = u"Brenn";
    hex(x, y).city = city.get();
    game().cities.push_back(std::move(city));
    return *game().cities.back();
  }
  // Whether the harbour is offered is read solely from the enabled state of its button.
  bool HarbourOn() { return hexPanel_->GetControl(cHexPanel::kHarbourButton)->GetEnabled(); }

  std::unique_ptr<test::TestWorld> world_;
  cHexPanel* hexPanel_ = nullptr;
  cAttackPanel* attackPanel_ = nullptr;
};

// A hex is selected first so the dashes are shown to replace real values rather than the panel's
// initial contents; the loop covers the nine odd ids from 403 to 419.
TEST_F(MapPanelsTest, WithoutASelectedHexEveryFieldIsADashAndTheHarbourOff) {
  Select(2, 2);
  game().playerControl.selectedHex = nullptr;
  hexPanel_->Update();
  for (int id = 403; id <= 419; id += 2) EXPECT_EQ(Field(*hexPanel_, id), u"-") << id;
  EXPECT_EQ(static_cast<CDXUTStatic*>(hexPanel_->GetControl(cHexPanel::kHoldsLabel))->GetText(), u"-");
  EXPECT_FALSE(HarbourOn());
}

// A resource city shows its production as a single one-decimal number and no supply, while its
// victory points and name still show.
TEST_F(MapPanelsTest, ResourcesShowNoSupplyAndOneProductionNumber) {
  cCity& city = City(2, 2, kCityResources);
  city.productionPoints = 4.0f;
  city.victoryPoints = 2;
  Select(2, 2);
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kSupply), u"-");
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kProduction), u"4.0");
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kVictoryPoints), u"2");
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kName), u"Brenn");
}

// The supply field is the controller's figure followed by the city's own in brackets: controller 3
// reads the third entry of {1, 2, 7}, giving "7 (5)".
TEST_F(MapPanelsTest, ACityShowsItsControllersSupplyThenItsOwn) {
  cCity& city = City(2, 2, kCityNormal);
  city.supply = 5;
  city.supplyInfo = {1, 2, 7};
  city.productionPoints = 3.0f;
  city.bombedPP = 2;
  hex(2, 2).controller = 3;
  Select(2, 2);
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kSupply), u"7 (5)");
  // Before the first supply count a city has no figure per country.
  std::vector<std::int32_t>().swap(city.supplyInfo);
  hex(2, 2).controller = 1;
  Select(2, 2);
  // With an empty per-country list the controller's figure falls back to 0, so the field reads "0
  // (5)" instead of reading past the vector.
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kSupply), u"0 (5)");
  city.supplyInfo = {1, 2, 7};
  hex(2, 2).controller = 3;
  Select(2, 2);
  // Production appears as current over current plus bombed points: 3.0 and 2 bombed give
  // "3.0/5.0".
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kProduction), u"3.0/5.0");
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kController), country(3).name);
  EXPECT_EQ(static_cast<CDXUTStatic*>(hexPanel_->GetControl(cHexPanel::kHoldsLabel))->GetText(),
            u"hex_panel_name_city");
}

// What a hex without a city shows, by the kind of hex: the zone's name comes
// from the zone number every sea and coastal hex carries (the node's marker
// stands on its own hexes only), the weather of land only, the terrain by
// its key, the fortification when it has one.
struct sHexShown {
  // Used only as the test's printed and generated name; the fields from terrain to fortLevel are
  // applied to the hex, and the later ones are the texts expected back.
  const char* name;
  std::uint8_t terrain;
  std::uint16_t seaZone;
  int weather;
  int fortLevel;
  std::u16string holds;
  std::u16string zone;
  std::u16string weatherText;
  std::u16string terrainText;
  std::u16string fortification;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const sHexShown& shown, std::ostream* out) { *out << shown.name; }

class HexKinds : public MapPanelsTest, public testing::WithParamInterface<sHexShown> {};

// Node 1, named North Reach, has its marker on (5, 1) only, yet every hex with sea zone 1 is
// expected to show that name.
TEST_P(HexKinds, ShowWhatTheHexIs) {
  const sHexShown& c = GetParam();
  sWezelGrafuMorz node;
  node.id = 1;
  node.type = kSeaNodeOpenSea;
  node.name = u"North Reach";
  node.x = 5;
  node.y = 1;
  game().seaGraph.nodes.push_back(node);
  hex(5, 1).seaNodeMarker = 1;
  // The field a weather state outside the three keeps shows what it showed.
  hex(0, 0).weather = 1;
  // Showing (0, 0) with weather 1 first leaves weather_snow in the field, which is why the case
  // with weather 3 expects weather_snow.
  Select(0, 0);
  sHex& shown = hex(3, 2);
  shown.terrain = c.terrain;
  shown.seaZone = c.seaZone;
  shown.weather = c.weather;
  shown.fortLevel = static_cast<std::uint8_t>(c.fortLevel);
  // Controller and owner are different countries so the check can tell the two fields apart.
  shown.controller = 2;
  shown.owner = 3;
  Select(3, 2);
  EXPECT_EQ(static_cast<CDXUTStatic*>(hexPanel_->GetControl(cHexPanel::kHoldsLabel))->GetText(), c.holds);
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kName), c.zone);
  for (int id : {cHexPanel::kSupply, cHexPanel::kProduction, cHexPanel::kVictoryPoints}) {
    EXPECT_EQ(Field(*hexPanel_, id), u"-") << id;
  }
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kWeather), c.weatherText);
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kTerrain), c.terrainText);
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kFortification), c.fortification);
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kController), country(2).name);
  EXPECT_EQ(Field(*hexPanel_, cHexPanel::kOwner), country(3).name);
}

// The open-sea case has water terrain, expects no weather text, and shows "-" for fortification
// because its level is 0; zone 7 has no node, so its name is a dash.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HexKinds,
    testing::Values(
        sHexShown{"OpenSea", kTerrainWater, 1, 1, 0, u"hex_panel_name_sea_zone", u"North Reach", u"-",
                  u"hex_panel_additional_info_water", u"-"},
        sHexShown{"CoastalPlain", 1, 1, 0, 2, u"hex_panel_name_sea_zone", u"North Reach", u"weather_good",
                  u"hex_panel_additional_info_plain", u"2"},
        sHexShown{"ZoneWithoutNode", 5, 7, 2, 0, u"hex_panel_name_sea_zone", u"-", u"weather_mud",
                  u"hex_panel_additional_info_hill", u"-"},
        sHexShown{"InlandForest", 2, 0, 2, 5, u"-", u"-", u"weather_mud", u"hex_panel_additional_info_forest", u"5"},
        sHexShown{"MountainInSnow", 6, 0, 1, 0, u"-", u"-", u"weather_snow", u"hex_panel_additional_info_mountain",
                  u"-"},
        sHexShown{"UnknownTerrainOddWeather", 9, 0, 3, 1, u"-", u"-", u"weather_snow",
                  u"hex_panel_additional_info_unknown", u"1"}),
    [](const testing::TestParamInfo<sHexShown>& info) { return std::string(info.param.name); });

// The harbour costs 20 points and starts at a full supply of 10; the player's country 1 and
// country 2 are allies, and port hex (3, 3) is held by country 2 while the player has 50 points.
class HarbourTest : public MapPanelsTest {
 protected:
  void SetUp() override {
    MapPanelsTest::SetUp();
    Constant(consts_layout::kMulberryValue, 20.0);
    Constant(consts_layout::kFullSupplyLevel, 10.0);
    country(1).alliance = kAllies;
    country(2).alliance = kAllies;
    hex(3, 3).port = 1;
    hex(3, 3).controller = 2;
    country(1).productionPoints = 50.0;
  }
};

// At 19 points against a cost of 20 the button turns off and the hint names the cost.
TEST_F(HarbourTest, AnAlliedCoastalHexOffersTheHarbourWhenThePointsSuffice) {
  Select(3, 3);
  EXPECT_TRUE(HarbourOn());
  EXPECT_EQ(Hint(*hexPanel_, cHexPanel::kHarbourButton), u"hexpanel_mulberry_hint");
  country(1).productionPoints = 19.0;
  // A format text is put in temporarily so the hint shows the cost as "Costs 20 PP"; it is put
  // back right after Select, because the hint is already built and later tests expect keys to
  // answer with themselves.
  StringBase().SetText("hexpanel_mulberry_hint_not_enough_pp", u"Costs %.0f PP");
  Select(3, 3);
  StringBase().SetText("hexpanel_mulberry_hint_not_enough_pp", u"hexpanel_mulberry_hint_not_enough_pp");
  EXPECT_FALSE(HarbourOn());
  EXPECT_EQ(Hint(*hexPanel_, cHexPanel::kHarbourButton), u"Costs 20 PP");
}

// Each case breaks one condition of an otherwise valid harbour hex; change runs on the world
// before the hex is selected, and key is the hint expected.
struct RefusalCase {
  const char* name;
  void (*change)(test::TestWorld&);
  const char* key;
};
class HarbourRefusal : public HarbourTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(HarbourRefusal, NamesTheFirstReason) {
  GetParam().change(*world_);
  Select(3, 3);
  EXPECT_FALSE(HarbourOn());
  const std::string key = GetParam().key;
  // The key is ASCII, so widening it char by char gives the UTF-16 hint text.
  EXPECT_EQ(Hint(*hexPanel_, cHexPanel::kHarbourButton), std::u16string(key.begin(), key.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, HarbourRefusal,
    testing::Values(
        RefusalCase{"Sea", [](test::TestWorld& w) { w.hex(3, 3).terrain = kTerrainWater; },
                    "hexpanel_mulberry_hint_not_land_hex"},
        RefusalCase{"Inland", [](test::TestWorld& w) { w.hex(3, 3).port = 0; }, "hexpanel_mulberry_hint_not_coastal_hex"},
        RefusalCase{"Occupied", [](test::TestWorld& w) { w.PlaceLandUnit(2, 3, 3); }, "hexpanel_mulberry_hint_occupied"},
        RefusalCase{"NoController", [](test::TestWorld& w) { w.hex(3, 3).controller = 0; },
                    "hexpanel_mulberry_hint_not_friendly_hex"},
        RefusalCase{"NotAnAlly", [](test::TestWorld& w) { w.country(2).alliance = kAxis; },
                    "hexpanel_mulberry_hint_not_friendly_hex"},
        RefusalCase{"AtWar",
                    [](test::TestWorld& w) {
                      // War is set in both directions between countries 1 and 2.
                      w.game().relations.SetWar(1, 2, true);
                      w.game().relations.SetWar(2, 1, true);
                    },
                    "hexpanel_mulberry_hint_not_friendly_hex"},
        // A harbour is a land unit: at the most a game holds, exactly, none is built.
        RefusalCase{"AtTheLandCap",
                    [](test::TestWorld& w) {
                      // Plain land units are added to the reserve pool until the land count
                      // reaches the cap, so reserve units count toward it and the harbour itself
                      // would go over.
                      while (UnitsHeld(w.game(), kCategoryLand) < kMostLandUnits) {
                        auto unit = std::make_unique<cJednostkaLadowa>();
                        unit->category = kCategoryLand;
                        w.game().reservePool.push_back(std::move(unit));
                      }
                    },
                    "hexpanel_mulberry_hint_unit_cap_19000"}),
    [](const auto& info) { return info.param.name; });

// The harbour belongs to controller 2 although country 1 builds it; it starts at the full supply
// level of 10 and costs the builder 20 of its 50 points, leaving 30.
TEST_F(HarbourTest, TheHarbourGoesToTheControllerTheBuilderPaysAndASecondPressBuildsNothing) {
  Select(3, 3);
  ASSERT_TRUE(HarbourOn());
  const std::size_t units = game().landUnits.size();
  hexPanel_->OnGUIEvent(0x101, cHexPanel::kHarbourButton, hexPanel_->GetControl(cHexPanel::kHarbourButton));
  ASSERT_EQ(game().landUnits.size(), units + 1);
  const cJednostkaLadowa& harbour = *game().landUnits.back();
  EXPECT_EQ(harbour.type, kMulberryType);
  EXPECT_EQ(harbour.owner, 2);
  EXPECT_EQ(hex(3, 3).unit, &harbour);
  EXPECT_EQ(harbour.supply, 10);
  EXPECT_DOUBLE_EQ(country(1).productionPoints, 30.0);
  // The panel was refreshed: the hex is occupied now.
  EXPECT_FALSE(HarbourOn());
  // A second press on the now-disabled button must add no unit and take no points.
  hexPanel_->OnGUIEvent(0x101, cHexPanel::kHarbourButton, hexPanel_->GetControl(cHexPanel::kHarbourButton));
  EXPECT_EQ(game().landUnits.size(), units + 1);
  EXPECT_DOUBLE_EQ(country(1).productionPoints, 30.0);
}

// The defender, a unit of country 2 named Guard, stands on (3, 3) in every attack test.
class AttackPanelTest : public MapPanelsTest {
 protected:
  void SetUp() override {
    MapPanelsTest::SetUp();
    defender_ = &world_->PlaceLandUnit(2, 3, 3);
    defender_->name = u"Guard";
  }
  // Attackers on the given sides of (3, 3).
  void Plan(std::initializer_list<int> sides) {
    sAttack attack;
    attack.defender = defender_;
    attack.targetX = 3;
    attack.targetY = 3;
    for (int side : sides) {
      const sPoint at = NeighbourOf(3, 3, side);
      cJednostkaLadowa& unit = world_->PlaceLandUnit(1, at.x, at.y);
      unit.name = side == 1 ? u"North" : u"South";
      attack.SetAttacker(side, &unit);
    }
    game().playerControl.BeginAttack(attack);
    attackPanel_->Update();
  }
  // The map's direction numbers run one above the plan's side numbers, hence the side + 1; when no
  // hex in the 3 by 3 block matches, the failure is recorded without stopping the test and (0, 0)
  // is returned.
  sPoint NeighbourOf(int x, int y, int side) {
    for (int nx = x - 1; nx <= x + 1; ++nx) {
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        if (game().map->GetDirectionTo(x, y, nx, ny) == side + 1) return {nx, ny};
      }
    }
    ADD_FAILURE() << "no neighbour on side " << side;
    return {0, 0};
  }
  std::u16string Names() {
    return static_cast<CDXUTMemo*>(attackPanel_->GetControl(cAttackPanel::kAttackerNames))->GetText();
  }
  bool FlagShown(int id) { return attackPanel_->GetControl(id)->GetVisible(); }

  cJednostkaLadowa* defender_ = nullptr;
};

// With no plan begun the panel holds no attack: names and defender are empty, and every value
// field is a dash.
TEST_F(AttackPanelTest, NoPlanShowsDashesAndNoFlags) {
  attackPanel_->Update();
  EXPECT_EQ(attackPanel_->shownAttack(), nullptr);
  EXPECT_EQ(Names(), u"");
  EXPECT_EQ(Field(*attackPanel_, cAttackPanel::kDefenderName), u"");
  for (int id : {467, 469, 471, 457, 459, 461, 473}) EXPECT_EQ(Field(*attackPanel_, id), u"-") << id;
  EXPECT_FALSE(FlagShown(cAttackPanel::kAttackerFlag));
  EXPECT_FALSE(FlagShown(cAttackPanel::kDefenderFlag));
  // Each value field has its own caption beside it.
  const std::pair<int, const char*> captions[] = {
      {466, "attack_panel_att_strength"}, {468, "attack_panel_att_mod"}, {470, "attack_panel_att_effective_strength"},
      {456, "attack_panel_def_strength"}, {458, "attack_panel_def_mod"}, {460, "attack_panel_def_effective_strength"}};
  for (const auto& [id, key] : captions) {
    const auto* caption = static_cast<const CDXUTStatic*>(attackPanel_->GetControlOfType(id, kControlStatic));
    ASSERT_NE(caption, nullptr) << id;
    // Each caption must show the English text of its key, not the key itself.
    EXPECT_EQ(caption->GetText(), GetText(key)) << id;
  }
}

// Sides 4 and 1 are given in that order, yet North on side 1 is listed first, so the list follows
// side order rather than the order of placement.
TEST_F(AttackPanelTest, AttackersListInSideOrderWithTheirModifier) {
  Constant(consts_layout::kDirectionsFactor + 1, 1.25);  // two sides
  Plan({4, 1});
  EXPECT_EQ(Names(), u"North,\nSouth");
  EXPECT_EQ(Field(*attackPanel_, cAttackPanel::kAttackModifier), u"125%");
  // The attackers' strength replaces the dash of the empty plan.
  const float strength = attackPanel_->shownAttack()->GetAttackersEffectiveStrength();
  EXPECT_EQ(Field(*attackPanel_, cAttackPanel::kAttackerStrength), Format(u"%.2f", strength));
  // The attack field is the attackers' strength times the two-side modifier of 1.25, printed with
  // two decimals.
  EXPECT_EQ(Field(*attackPanel_, cAttackPanel::kAttack), Format(u"%.2f", strength * 1.25f));
  EXPECT_TRUE(FlagShown(cAttackPanel::kAttackerFlag));
  EXPECT_EQ(Hint(*attackPanel_, cAttackPanel::kAttackerFlag), country(1).name);
  EXPECT_EQ(Field(*attackPanel_, cAttackPanel::kDefenderName), u"Guard");
  EXPECT_TRUE(FlagShown(cAttackPanel::kDefenderFlag));
  EXPECT_NE(Field(*attackPanel_, cAttackPanel::kOdds), u"-");
}

// With the one-side factor at 1.0 and a fortification at level 1 costing 10 percent, the
// fortification line reads 90% while the other factors stay at 100%.
TEST_F(AttackPanelTest, TheModifiersHintNamesTheFortification) {
  Constant(consts_layout::kDirectionsFactor, 1.0);
  Constant(consts_layout::kFortAttackPercent, 10.0);
  hex(3, 3).fortLevel = 1;
  Plan({1});
  EXPECT_EQ(Hint(*attackPanel_, cAttackPanel::kAttackModifier),
            u"Armour: 100%\nDirections: 100%\nWeather: 100%\nFortification: 90%");
}

// A plan with no attackers still shows the defender, but neither odds nor attacker strength.
TEST_F(AttackPanelTest, ADefenderAloneHasNoOdds) {
  Plan({});
  EXPECT_EQ(Field(*attackPanel_, cAttackPanel::kDefenderName), u"Guard");
  EXPECT_EQ(Field(*attackPanel_, cAttackPanel::kOdds), u"-");
  EXPECT_EQ(Field(*attackPanel_, cAttackPanel::kAttackerStrength), u"-");
}

// Entry 420 has no control, so its shift of 10 and -4 proves toggle 400 moves its panel's layout
// records as well as its live controls; the attack panel stays put until its own toggle, 450,
// moves it 3 to the left.
TEST_F(MapPanelsTest, DraggingAToggleMovesItsPanelsRecordsAndControls) {
  const sGuiLayoutEntry hexBefore = sGuiLayoutTable[420];  // no control has this id
  const int fieldX = hexPanel_->GetControl(cHexPanel::kName)->x();
  const int attackX = attackPanel_->GetControl(cAttackPanel::kOdds)->x();
  MovePanelOfToggle(400, 10, -4);
  EXPECT_EQ(sGuiLayoutTable[420].x, hexBefore.x + 10);
  EXPECT_EQ(sGuiLayoutTable[420].y, hexBefore.y - 4);
  EXPECT_EQ(hexPanel_->GetControl(cHexPanel::kName)->x(), fieldX + 10);
  EXPECT_EQ(attackPanel_->GetControl(cAttackPanel::kOdds)->x(), attackX);
  MovePanelOfToggle(450, -3, 0);
  EXPECT_EQ(attackPanel_->GetControl(cAttackPanel::kOdds)->x(), attackX - 3);
}

// The test's string base answers every key with itself, so whatever looks
// like a key on these screens was looked up, and must have an English text.
TEST_F(MapPanelsTest, EveryTextTheyShowHasAnEnglishText) {
  // Every control's hint, and the text of each static and edit box, is gathered from each state
  // the panels are driven through.
  const std::set<std::string> english = test::EnglishTextKeys();
  std::set<std::string> shown;
  const auto collect = [&](cDialog& dialog) {
    for (const auto& control : dialog.Controls()) {
      shown.insert(Utf16ToUtf8(control->GetHint()));
      if (auto* text = dynamic_cast<CDXUTStatic*>(control.get())) shown.insert(Utf16ToUtf8(text->GetText()));
      if (auto* field = dynamic_cast<CDXUTEditBox*>(control.get())) shown.insert(Utf16ToUtf8(field->GetText()));
    }
  };
  City(1, 1, kCitySupplyPort);
  City(1, 2, kCityNormal);
  City(1, 3, kCityResources);
  City(1, 4, kCitySupply);
  // Port, sea zone and controller change with the weather, so the 27 terrain and weather pairs
  // also reach the coastal, sea-zone and controlled variants of the hex.
  for (int terrain = 0; terrain <= 8; ++terrain) {
    for (int weather = 0; weather <= 2; ++weather) {
      hex(2, 2).terrain = static_cast<std::uint8_t>(terrain);
      hex(2, 2).weather = weather;
      hex(2, 2).port = static_cast<std::uint8_t>(weather);
      hex(2, 2).seaZone = static_cast<std::uint16_t>(weather);
      hex(2, 2).controller = static_cast<std::uint8_t>(weather == 2 ? 1 : 0);
      Select(2, 2);
      collect(*hexPanel_);
    }
  }
  for (int y = 1; y <= 4; ++y) {
    Select(1, y);
    collect(*hexPanel_);
  }
  collect(*attackPanel_);
  // Every kind from -1 to 10 is shown with all flags set, opened as a modal dialog, collected and
  // popped again, so every result text is gathered.
  for (int kind = -1; kind <= 10; ++kind) {
    sCombatResult result;
    result.kind = kind;
    result.defenderCountry = 2;
    result.flags.fill(1);
    auto* dialog = new cDialogWynikuWalki(result, 1000.0f);
    PushModalDialog(dialog);
    dialog->TogglePause();
    collect(*dialog);
    PopModalDialogs(1);
  }
  // Only texts that look like keys, starting with a lowercase letter and holding an underscore,
  // are checked; names and numbers pass by.
  const std::regex key("[a-z][a-z0-9_.]*_[a-z0-9_.]*");
  int keys = 0;
  for (const std::string& text : shown) {
    if (!std::regex_match(text, key)) continue;
    ++keys;
    EXPECT_TRUE(english.contains(text)) << text;
  }
  // More than 60 keys must be seen, so a sweep that showed nothing could not pass.
  EXPECT_GT(keys, 60);
}

}  // namespace
}  // namespace tr
