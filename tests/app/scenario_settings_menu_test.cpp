// The scenario settings menu over a small loaded game: the country list and
// its filters, the controller and difficulty controls, the statistics tabs,
// the play-by-e-mail players and folder, the ordered refusals of the start
// (which change nothing), the start itself and the way back.
#include "app/scenario_settings_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_presentation.h"
#include "app/input_routing.h"
#include "app/modal_stack.h"
#include "dialogs/dialog_tekstowy.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "foundation/string_base.h"
#include "gui/check_box.h"
#include "gui/combo_box.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/static.h"
#include "gui/tab_frame.h"
#include "menu_fixture.h"
#include "scenario/pbem_player.h"
#include "scenario/pbem_repository.h"
#include "units/unit.h"
#include "support/log_capture.h"
#include "world/gra.h"

namespace tr {
namespace {

// One country's settings, copied field by field into a cCountry by MakeGame; the brace lists in
// MakeStandardGame give them in this order: name, alliance, active, strength, special flags,
// human, difficulty.
struct CountrySetup {
  const char16_t* name;
  int alliance;
  std::uint8_t active;
  int strength;
  int specialFlags;
  std::uint8_t human;
  int difficulty;
};

// Each test builds its own game through gGame and its own menu through CurrentMenu, then drives
// the menu only through the same callbacks the GUI uses (MenuGuiEventCallback,
// MenuKeyboardCallback, ClickControl).
class ScenarioSettingsTest : public test::MenuFixture {
 protected:
  // The base fixture is set up first, then the presentation scope bound to port_, and only then
  // the menu callbacks, which the tests' clicks go through.
  void SetUp() override {
    MenuFixture::SetUp();
    scoped_ = std::make_unique<ScopedPresentation>(port_);
    InstallMenuCallbackSet();
  }
  void TearDown() override {
    // The base fixture tears down before scoped_ is reset, so the presentation scope is still
    // alive while the base cleanup runs.
    MenuFixture::TearDown();
    scoped_.reset();
  }
  // A loaded game (state 1) with the countries, numbered from 1 in this order.
  cGame& MakeGame(const std::vector<CountrySetup>& setups) {
    // The game is reached only through the global gGame; the fixture keeps no owner of its own,
    // and the menu's back path is expected to clear gGame.
    auto* game = new cGame();
    gGame = game;
    // A 4 by 4 map is enough for the menu's minimap and for the unit counts.
    game->map = std::make_unique<cMap>(4, 4);
    for (const CountrySetup& setup : setups) {
      auto country = std::make_unique<cCountry>();
      // Ids follow the place in the list: the first setup gets id 1 and the sixth gets 6, so in
      // the standard game GetCountry(3) is Alpha and GetCountry(6) is Mid.
      country->id = static_cast<int>(game->countries.size()) + 1;
      country->name = setup.name;
      country->alliance = setup.alliance;
      country->isActive = setup.active;
      country->politicalStrength = setup.strength;
      country->specialFlags = setup.specialFlags;
      country->humanControlled = setup.human;
      country->difficulty = setup.difficulty;
      game->countries.push_back(std::move(country));
    }
    // The relations table is sized to the number of countries just added.
    game->relations.Reset(static_cast<int>(setups.size()));
    game->folderTemplate = u"data\\scenarios\\Test\\%s";
    game->gameVersion = 1.02f;
    // The state is stored last, once the countries exist; kGameLoaded is the state the refusal
    // tests require to be unchanged after a refused start.
    game->StoreGameState(kGameLoaded);
    return *game;
  }
  // Zeta and Alpha play; the others are left out of the list.
  cGame& MakeStandardGame() {
    // The list shows only Alpha, Mid and Zeta: Hidden is inactive, Rock has strength -1 and Events
    // carries special flag 1. Alpha starts human at difficulty 1, Mid is at 4 and the rest are at
    // 2.
    return MakeGame({{u"Zeta", 1, 1, 10, 0, 0, 2},
                     {u"Hidden", 2, 0, 10, 0, 0, 2},
                     {u"Alpha", 0, 1, 5, 0, 1, 1},
                     {u"Rock", 2, 1, -1, 0, 0, 2},
                     {u"Events", 3, 1, 7, 1, 0, 2},
                     {u"Mid", 2, 1, 3, 0, 0, 4}});
  }
  cScenarioSettingsMenu& Open() {
    // Constructing the menu builds its controls and fills the lists, which is why the log test can
    // capture "Menu created" around this call. CurrentMenu holds the raw pointer afterwards.
    auto* menu = new cScenarioSettingsMenu();
    CurrentMenu = menu;
    return *menu;
  }
  // Valid only while the scenario settings menu is the current menu; after a start or a back,
  // CurrentMenu is something else or null.
  static cScenarioSettingsMenu& Menu() { return *static_cast<cScenarioSettingsMenu*>(CurrentMenu); }
  template <typename Control>
  static Control& Get(int id) {
    CDXUTControl* control = CurrentMenu->GetControl(id);
    // A missing id is reported together with the id, as a non-fatal failure.
    EXPECT_NE(control, nullptr) << id;
    return *static_cast<Control*>(control);
  }
  // Returns the text of each row of the list, in the list's order.
  static std::vector<std::u16string> Rows(int listId) {
    std::vector<std::u16string> rows;
    auto& list = Get<CDXUTListBox>(listId);
    for (int i = 0; i < list.GetSize(); ++i) rows.push_back(list.GetItem(i)->text);
    return rows;
  }
  static void Event(int id, std::uint32_t event = GuiEventButtonClicked) {
    // Sends the event the way the GUI would, with the control itself looked up by id; by default
    // the event is a button click.
    MenuGuiEventCallback(event, id, CurrentMenu->GetControl(id));
  }
  // Selecting a row this way is taken up by the menu, as selectedCountry and the player fields
  // change after it in the tests.
  static void SelectRow(int listId, int row) { Get<CDXUTListBox>(listId).SelectItem(row, true); }
  static void SetField(int id, std::u16string_view text) { Get<CDXUTEditBox>(id).SetText(text); }
  // The countries tab (0) or the play-by-e-mail tab (1), as a click on its header leaves it.
  void ShowTab(int tab) {
    // The tab is switched first, then one frame move with zero elapsed time lets the menu settle
    // which controls show. The countries tab needs this after a switch back, as the tab test
    // shows.
    Get<CDXUTTabFrame>(kSettingsTabs).SelectTab(tab, true);
    CurrentMenu->OnFrameMove(frame_->graphics(), 0.0, 0.0f);
  }
  static std::u16string Row(std::u16string_view name, const char* controller, const char* difficulty) {
    // Builds an expected country row: a leading blank, the name, the controller text and the
    // difficulty text, joined by semicolons. For example, Alpha, human and hard give " Alpha;"
    // followed by the human text, a semicolon and the hard text.
    return Format(u" %s;%s;%s", name, GetText(controller), GetText(difficulty));
  }
  // The standard game set for play by e-mail, Albrecia's and Kaltheim's
  // players first and second, under the given game name.
  cGame& PbemGameOfTwo(std::u16string_view name) {
    cGame& game = MakeStandardGame();
    Open();
    ShowTab(1);
    // Ticking the box hands every country to the computer, so the human flags and player ids are
    // set only after the tick.
    ClickControl(kPbemCheckBox);
    for (int id : {3, 1}) {
      // Country 3 (Alpha) gets player 1 and country 1 (Zeta) gets player 2. The flags are written
      // straight into the game rather than set through the radios.
      game.GetCountry(id)->humanControlled = 1;
      game.GetCountry(id)->pbemPlayerId = id == 3 ? 1 : 2;
    }
    // Only the field's text is set, with no edit-changed event, so the start reads the name
    // exactly as given here.
    SetField(kPbemNameField, name);
    return game;
  }

  // Declared before scoped_, so it is destroyed after the scope that refers to it.
  cAppPresentation port_;
  std::unique_ptr<ScopedPresentation> scoped_;
};

TEST_F(ScenarioSettingsTest, ListsThePlayableCountriesByNameAndSelectsTheFirst) {
  MakeStandardGame();
  test::LogCapture log;
  Open();
  // The rows come in name order, not id order (ids 3, 6 and 1), and Mid's difficulty 4 shows as
  // very easy.
  EXPECT_EQ(Rows(kCountryList),
            (std::vector<std::u16string>{Row(u"Alpha", "scenario_settings_human_controlled", "scenario_settings_hard"),
                                         Row(u"Mid", "scenario_settings_ai_controlled", "scenario_settings_very_easy"),
                                         Row(u"Zeta", "scenario_settings_ai_controlled", "scenario_settings_normal")}));
  // With nothing chosen yet, the first row, Alpha, is the selected country.
  EXPECT_EQ(Menu().selectedCountry(), gGame->GetCountry(3));
  EXPECT_EQ(Get<CDXUTStatic>(kCountryName).GetText(), u"Alpha");
  EXPECT_EQ(Get<CDXUTStatic>(kCountryName).GetTextElement(), 2);  // the title's large type
  EXPECT_TRUE(Get<CDXUTRadioButton>(kHumanRadio).GetChecked());
  EXPECT_FALSE(Get<CDXUTRadioButton>(kComputerRadio).GetChecked());
  // Difficulty radios have consecutive ids from kVeryHardRadio: Alpha's difficulty 1 checks
  // kVeryHardRadio + 1, and in a later test a click on + 2 sets difficulty 2.
  EXPECT_TRUE(Get<CDXUTRadioButton>(kVeryHardRadio + 1).GetChecked());
  // Not a play-by-e-mail game: no player to choose.
  EXPECT_FALSE(Get<CDXUTComboBox>(kPlayerCombo).GetVisible());
  // Any other log lines are filtered out below, so only the presence and relative order of these
  // six lines is checked.
  const std::vector<std::u16string> expected = {u"----- Scenario Settings Menu -----", u"Minimap loaded", u"Tabs added",
                                                u"Countries updated", u"Country selected", u"Menu created"};
  std::vector<std::u16string> seen;
  for (const std::u16string& line : log.lines()) {
    if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
  }
  EXPECT_EQ(seen, expected);
  // A game that is not yet a play-by-e-mail game offers a default name, and the field can be
  // edited.
  EXPECT_EQ(Get<CDXUTEditBox>(kPbemNameField).GetText(), u"New pbem");
  EXPECT_TRUE(Get<CDXUTEditBox>(kPbemNameField).GetEnabled());
  // The menu's frame lies where the layout puts it.
  const CDXUTControl& frame = Get<CDXUTControl>(kSettingsFrame);
  // The layout table is indexed by control id.
  const sGuiLayoutEntry& at = sGuiLayoutTable[kSettingsFrame];
  EXPECT_EQ((Rect{frame.x(), frame.y(), frame.width(), frame.height()}), (Rect{at.x, at.y, at.width, at.height}));
}

TEST_F(ScenarioSettingsTest, WithoutPlayableCountriesNothingIsSelectedAndTheControllerControlsHide) {
  // The only country is inactive, so the list stays empty.
  MakeGame({{u"Hidden", 1, 0, 10, 0, 0, 2}});
  Open();
  EXPECT_TRUE(Rows(kCountryList).empty());
  EXPECT_EQ(Menu().selectedCountry(), nullptr);
  // The two difficulty ids checked are the ends of the difficulty row, kVeryHardRadio and
  // kVeryEasyRadio.
  for (int id : {kComputerRadio, kHumanRadio, kPlayerCombo, kVeryHardRadio, kVeryEasyRadio}) {
    EXPECT_FALSE(Get<CDXUTControl>(id).GetVisible()) << id;
  }
}

TEST_F(ScenarioSettingsTest, ControllerAndDifficultyClicksGoIntoTheCountryAndItsRow) {
  MakeStandardGame();
  Open();
  // Row 1 is Mid because the rows are sorted by name.
  SelectRow(kCountryList, 1);
  ASSERT_EQ(Menu().selectedCountry()->name, u"Mid");
  EXPECT_TRUE(Get<CDXUTRadioButton>(kVeryEasyRadio).GetChecked());
  ClickControl(kHumanRadio);
  ClickControl(kVeryHardRadio + 2);
  const cCountry& mid = *gGame->GetCountry(6);
  EXPECT_EQ(mid.humanControlled, 1);
  EXPECT_EQ(mid.difficulty, 2);
  // The row is rewritten in place and stays at index 1, since the order by name does not change.
  EXPECT_EQ(Rows(kCountryList)[1], Row(u"Mid", "scenario_settings_human_controlled", "scenario_settings_normal"));
  ClickControl(kComputerRadio);
  EXPECT_EQ(mid.humanControlled, 0);
  EXPECT_EQ(Rows(kCountryList)[1], Row(u"Mid", "scenario_settings_ai_controlled", "scenario_settings_normal"));
}

TEST_F(ScenarioSettingsTest, EachTabShowsItsOwnControlsAndThePlayerChoiceStaysHidden) {
  MakeStandardGame();
  Open();
  auto& tabs = Get<CDXUTTabFrame>(kSettingsTabs);
  // The play-by-e-mail tab's controls, its first and its last, show with their tab only.
  EXPECT_FALSE(Get<CDXUTControl>(kPbemCheckBox).GetVisible());
  EXPECT_FALSE(Get<CDXUTControl>(kRemovePlayerButton).GetVisible());
  // Switching to the play-by-e-mail tab hides the countries tab's controls at once, with no frame
  // move needed.
  tabs.SelectTab(1, true);
  EXPECT_FALSE(Get<CDXUTControl>(kHumanRadio).GetVisible());
  EXPECT_TRUE(Get<CDXUTControl>(kPbemCheckBox).GetVisible());
  EXPECT_TRUE(Get<CDXUTControl>(kRemovePlayerButton).GetVisible());
  tabs.SelectTab(0, true);
  CurrentMenu->OnFrameMove(frame_->graphics(), 0.0, 0.0f);
  EXPECT_TRUE(Get<CDXUTControl>(kHumanRadio).GetVisible());
  // The player combo stays hidden even on its own tab, because the game is not played by e-mail.
  EXPECT_FALSE(Get<CDXUTControl>(kPlayerCombo).GetVisible());
  EXPECT_FALSE(Get<CDXUTControl>(kPbemCheckBox).GetVisible());
}

// One statistics row to check: the tab of kStatsTabs, the row of kStatsList, a format whose %s
// takes the label text, the label's string key, and the number of rows the tab must have.
struct StatsCase {
  const char* name;
  int tab;
  int row;
  std::u16string_view format;
  const char* key;
  int rows;
};

class ScenarioSettingsStats : public ScenarioSettingsTest, public testing::WithParamInterface<StatsCase> {};

TEST_P(ScenarioSettingsStats, ShowTheSelectedTabsRows) {
  cGame& game = MakeStandardGame();
  cCountry& alpha = *game.GetCountry(3);
  alpha.allianceEntry = 40;
  // The values are chosen to show how the rows are formatted: 12.4 shows as "12%" and 151.6 as
  // "152", so production is rounded to the nearest whole number rather than cut.
  alpha.socialUnrest = 12.4f;
  alpha.productionPoints = 151.6;
  alpha.diplomaticPoints = 7;
  alpha.dpGrowthPerMonth = 2;
  alpha.seaTransportPoints = 9;
  alpha.techLevels = {1, 2, 3, 4, 5, 6, 7};
  Open();
  // Selecting a statistics tab refills kStatsList for the selected country, Alpha, with no frame
  // move.
  Get<CDXUTTabFrame>(kStatsTabs).SelectTab(GetParam().tab, true);
  const std::vector<std::u16string> rows = Rows(kStatsList);
  ASSERT_EQ(static_cast<int>(rows.size()), GetParam().rows);
  const std::u16string text = GetText(GetParam().key);
  // The %% in a case's format leaves one literal percent sign after Format.
  EXPECT_EQ(rows[static_cast<std::size_t>(GetParam().row)], Format(GetParam().format, text));
}

// Tab 0 has 9 rows, tab 1 has 5 and tab 3 has 6; tab 2, the units, is checked in its own test. The
// doctrine row shows techLevels[2] (3), and the tank and nuclear bomb rows show techLevels[1] (2)
// and techLevels[6] (7).
INSTANTIATE_TEST_SUITE_P(
    Tabs, ScenarioSettingsStats,
    testing::Values(StatsCase{"NeutralEntry", 0, 0, u"%s;40%%", "country_stats_alliance_entry", 9},
                    StatsCase{"Unrest", 0, 5, u"%s;12%%", "country_stats_social_unrest", 9},
                    StatsCase{"Doctrine", 0, 7, u"%s;3", "country_stats_land_warfare_doctrine_level", 9},
                    StatsCase{"Production", 1, 0, u"%s;152", "country_stats_production_points", 5},
                    StatsCase{"SeaTransport", 1, 3, u"%s;9", "country_stats_sea_transport_points", 5},
                    StatsCase{"Tanks", 3, 1, u"%s;2", "country_stats_technology_tanks", 6},
                    StatsCase{"NuclearBomb", 3, 5, u"%s;7", "country_stats_technology_nuclear_bomb", 6}),
    [](const auto& info) { return info.param.name; });

TEST_F(ScenarioSettingsTest, UnitsTabCountsEachTypeOnTheMapAndInReserve) {
  cGame& game = MakeStandardGame();
  // Two land units of type 1 go on the map, and one air unit of type 21 goes into the reserve, all
  // owned by Alpha (3), the selected country.
  for (int i = 0; i < 2; ++i) {
    auto unit = std::make_unique<cJednostkaLadowa>();
    unit->owner = 3;
    unit->SetType(1);
    game.landUnits.push_back(std::move(unit));
  }
  auto air = std::make_unique<cJednostkaLotnicza>();
  air->owner = 3;
  air->SetType(21);
  game.reservePool.push_back(std::move(air));
  Open();
  Get<CDXUTTabFrame>(kStatsTabs).SelectTab(2, true);
  const std::vector<std::u16string> rows = Rows(kStatsList);
  // Every unit type gets its own row, 16 in all. A row reads the type name, the count on the map
  // and the count in reserve, so a type with no units, such as 45, reads 0;0.
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[1], Format(u"%s;2;0", GetUnitTypeName(1)));
  EXPECT_EQ(rows[8], Format(u"%s;0;1", GetUnitTypeName(21)));
  EXPECT_EQ(rows[15], Format(u"%s;0;0", GetUnitTypeName(45)));
}

TEST_F(ScenarioSettingsTest, PlayersAreNumberedByTheirPlaceAsASaveStoresThem) {
  cGame& game = MakeStandardGame();
  Open();
  ShowTab(1);
  ClickControl(kPbemCheckBox);
  ASSERT_EQ(game.pbemGame, 1);
  // Ticking the box hands every country to the computer.
  EXPECT_EQ(game.GetCountry(3)->humanControlled, 0);
  for (const char16_t* name : {u"Ann", u"Bob", u"Cid"}) {
    // The list's last row is the entry for a new player: selecting it fills the name field with
    // kNewPlayerName, and saving it appends a player.
    SelectRow(kPlayerList, Get<CDXUTListBox>(kPlayerList).GetSize() - 1);
    EXPECT_EQ(Get<CDXUTEditBox>(kPlayerNameField).GetText(), cScenarioSettingsMenu::kNewPlayerName);
    SetField(kPlayerNameField, name);
    SetField(kPlayerEmailField, Format(u"%s@example.com", name));
    ClickControl(kSavePlayerButton);
  }
  SelectRow(kPlayerList, 1);
  EXPECT_EQ(Menu().selectedPlayer(), 2);
  EXPECT_EQ(Get<CDXUTEditBox>(kPlayerEmailField).GetText(), u"Bob@example.com");
  // Removing the second of three players renumbers the remaining players by their place, so the
  // third player becomes number 2.
  ClickControl(kRemovePlayerButton);
  ASSERT_EQ(game.pbemPlayers.size(), 2u);
  EXPECT_EQ(game.pbemPlayers[1].number, 2) << "Cid moves up to Bob's number";
  // Row 2 is now the new-player entry, since only two players remain.
  SelectRow(kPlayerList, 2);
  // A 150-character name is cut to its first 99 characters when saved.
  SetField(kPlayerNameField, std::u16string(150, u'D'));
  ClickControl(kSavePlayerButton);
  ASSERT_EQ(game.pbemPlayers.size(), 3u);
  EXPECT_EQ(game.pbemPlayers[2].number, 3);
  EXPECT_EQ(game.pbemPlayers[2].name, std::u16string(99, u'D'));
  // After an add, the new-player entry is still the last row.
  EXPECT_EQ(Rows(kPlayerList).back(), GetText("scenario_settings_pbem_player_new"));
  // The second field holds the address and says so.
  EXPECT_EQ(Get<CDXUTStatic>(kPlayerEmailField - 1).GetText(), GetText("scenario_settings_pbem_player_email"));
  EXPECT_NE(GetText("scenario_settings_pbem_player_email"), GetText("scenario_settings_pbem_player_name"));
  EXPECT_EQ(Rows(kPlayerList)[1], u"Cid;Cid@example.com");

  // Cid (number 2) leads Zeta, and the new player (number 3) Alpha.
  ShowTab(0);
  // Row 0 is Alpha and row 2 is Zeta. The combo's item data are player numbers, and the human
  // click stores the chosen player in the country.
  SelectRow(kCountryList, 0);
  Get<CDXUTComboBox>(kPlayerCombo).SetSelectedByData(3);
  ClickControl(kHumanRadio);
  SelectRow(kCountryList, 2);
  Get<CDXUTComboBox>(kPlayerCombo).SetSelectedByData(2);
  ClickControl(kHumanRadio);
  EXPECT_EQ(game.GetCountry(1)->pbemPlayerId, 2);
  // In a play-by-e-mail game, a country's row shows its player's name where the controller text
  // would be.
  EXPECT_EQ(Rows(kCountryList)[2], Format(u" Zeta;Cid;%s", GetText("scenario_settings_normal")));

  // Renaming and removing the player show in the country's row at once.
  ShowTab(1);
  SelectRow(kPlayerList, 1);
  SetField(kPlayerNameField, u"Cyd");
  // Saving the renamed player rewrites the row of the country it leads at once.
  ClickControl(kSavePlayerButton);
  EXPECT_EQ(Rows(kCountryList)[2], Format(u" Zeta;Cyd;%s", GetText("scenario_settings_normal")));
  ClickControl(kRemovePlayerButton);
  EXPECT_EQ(game.GetCountry(1)->pbemPlayerId, 0) << "the removed player's country has no player";
  // A country row's data holds its country id.
  const cCountry* alpha = game.GetCountry(static_cast<int>(Get<CDXUTListBox>(kCountryList).GetItem(0)->data));
  EXPECT_EQ(alpha->pbemPlayerId, 2) << "the next player's country follows its player";
  EXPECT_EQ(Rows(kCountryList)[2], Row(u"Zeta", "scenario_settings_human_controlled", "scenario_settings_normal"));
}

TEST_F(ScenarioSettingsTest, TheGameNameFieldDropsTheCharactersAFolderNameCannotHold) {
  MakeStandardGame();
  Open();
  SetField(kPbemNameField, u"a/b\\c:d*e?f<g>h;i#j&k|l%m.n");
  Event(kPbemNameField, GuiEventEditChanged);
  EXPECT_EQ(Get<CDXUTEditBox>(kPbemNameField).GetText(), u"abcdefghijklm.n");
}

// The state a refusal must leave alone.
struct Snapshot {
  std::vector<int> human, player, difficulty;
  int pbem;
  std::u16string pbemName;
  std::size_t players;
  // The defaulted comparison checks every field, including each country's entries in id order.
  bool operator==(const Snapshot&) const = default;
};
// Collects the human flag, player id and difficulty of each country in list order, plus the
// game-wide play-by-e-mail flag, name and player count.
Snapshot Take(const cGame& game) {
  Snapshot s{{}, {}, {}, game.pbemGame, game.pbemGameName, game.pbemPlayers.size()};
  for (const auto& c : game.countries) {
    s.human.push_back(c->humanControlled);
    s.player.push_back(c->pbemPlayerId);
    s.difficulty.push_back(c->difficulty);
  }
  return s;
}

struct RefusalCase {
  const char* name;
  int failing;  // the first check that fails, 1 to 5
  std::u16string (*text)();  // the box's text, from the string base
  const char* title;
};

class ScenarioSettingsRefusals : public ScenarioSettingsTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ScenarioSettingsRefusals, TheFirstFailingCheckShowsItsTextAndChangesNothing) {
  // The setups build on each other, so every check before the failing one passes: from 3 on, a new
  // e-mail game has no human; 4 makes Alpha human as player 1; 5 adds Zeta as player 2, which
  // leaves only the taken folder.
  const int failing = GetParam().failing;
  cGame& game = MakeStandardGame();  // Alpha (3) is human
  // The "Taken" folder exists in every case, but only case 5 gets far enough to be refused for it.
  std::filesystem::create_directories(folder_.path() / "data/pbem/Taken");
  if (failing == 1) {
    // An old save without any human country.
    game.loadedGame = 1;
    game.gameVersion = 1.0f;
    game.GetCountry(3)->humanControlled = 0;
  } else if (failing == 2) {
    // This machine handed the turn over as player 1; Zeta of player 2 is next.
    game.loadedGame = 1;
    game.pbemGame = 1;
    game.pbemGameName = u"Old";
    game.GetCountry(3)->humanControlled = 0;
    game.GetCountry(1)->humanControlled = 1;
    game.GetCountry(1)->pbemPlayerId = 2;
    game.playerControl.currentCountry = game.GetCountry(6);
    // The repository records player 1 for the game "Old", while the next country is Zeta, led by
    // player 2.
    UpdatePbemRepository(1, u"Old");
  }
  Open();
  if (failing >= 3) {
    // A new play-by-e-mail game whose folder exists already.
    ShowTab(1);
    ClickControl(kPbemCheckBox);
    SetField(kPbemNameField, u"Taken");
  }
  if (failing >= 4) {
    // Set after the tick, which would otherwise hand the country back to the computer.
    game.GetCountry(3)->humanControlled = 1;
    game.GetCountry(3)->pbemPlayerId = 1;
  }
  if (failing == 5) {
    game.GetCountry(1)->humanControlled = 1;
    game.GetCountry(1)->pbemPlayerId = 2;
  }
  // The snapshot is taken just before the click, so any change made by the refused start shows up
  // in the comparison.
  const Snapshot before = Take(game);
  test::LogCapture log;
  ClickControl(kStartButton);

  ASSERT_NE(TopDialog, nullptr);
  auto* box = dynamic_cast<cDialogTekstowy*>(TopDialog);
  ASSERT_NE(box, nullptr);
  // Control 685 of the message box is compared with the title text and 687 with the body.
  EXPECT_EQ(static_cast<CDXUTStatic*>(box->GetControl(685))->GetText(), GetText(GetParam().title));
  EXPECT_EQ(static_cast<CDXUTStatic*>(box->GetControl(687))->GetText(), GetParam().text());
  // Exactly one modal box is open.
  EXPECT_EQ(ModalDialogStack.size(), 1u);
  EXPECT_EQ(Take(game), before);
  EXPECT_EQ(game.GetGameState(), kGameLoaded);
  EXPECT_NE(dynamic_cast<cScenarioSettingsMenu*>(CurrentMenu), nullptr);
  EXPECT_FALSE(log.Contains(u"============== Starting game =============="));
  // Escape closes the message and keeps the game and the menu.
  MenuKeyboardCallback(VK_ESCAPE, true, false);
  EXPECT_TRUE(ModalDialogStack.empty());
  EXPECT_NE(gGame, nullptr);
  EXPECT_NE(dynamic_cast<cScenarioSettingsMenu*>(CurrentMenu), nullptr);
}

// Cases 4 and 5 share the settings title for e-mail games.
INSTANTIATE_TEST_SUITE_P(
    InOrder, ScenarioSettingsRefusals,
    testing::Values(
        RefusalCase{"OldSave", 1, [] { return GetText("start_refused_old_save"); }, "start_refused_old_save_title"},
        RefusalCase{"TurnPlayedHere", 2, [] { return GetText("pbem_turn_already_played"); },
                    "start_refused_pbem_save_title"},
        RefusalCase{"NoHuman", 3, [] { return GetText("start_refused_no_human"); }, "start_refused_settings_title"},
        RefusalCase{"OnePlayer", 4, [] { return GetText("start_refused_pbem_players"); },
                    "start_refused_pbem_settings_title"},
        RefusalCase{"FolderExists", 5,
                    [] {
                      // The taken-name text takes the name and then the folder's path as ShownPath
                      // shows it.
                      return Format(GetText("start_refused_pbem_name_taken_%s_%s"), u"Taken",
                                    ShownPath(u"data\\pbem\\Taken"));
                    },
                    "start_refused_pbem_settings_title"}),
    [](const auto& info) { return info.param.name; });

class ScenarioSettingsBadNames : public ScenarioSettingsTest, public testing::WithParamInterface<const char16_t*> {};

TEST_P(ScenarioSettingsBadNames, AreRefusedWithTheDirectoryText) {
  // Each of these names fails both checks: the empty and dot names, a format specifier, path
  // separators, a drive colon, a bar, "repo.dat" in either case, a leading dot, letters outside
  // the code page, and a trailing or leading blank.
  EXPECT_FALSE(IsPbemGameNameValid(GetParam()));
  EXPECT_FALSE(CheckPbemFolder(GetParam()));
  // A refused folder check creates nothing, not even data/pbem.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "data/pbem"));
}

INSTANTIATE_TEST_SUITE_P(Names, ScenarioSettingsBadNames,
                         testing::Values(u"", u".", u"..", u"a%s", u"x/y", u"..\\up", u"c:d", u"a|b", u"repo.dat",
                                         u"Repo.DAT", u".hidden", u"Игра", u"Tank № 1", u"Wojna Lodz ", u" Duel"));

struct NameRefusal {
  const char* name;
  const char16_t* gameName;
  std::u16string (*text)();
};

class ScenarioSettingsNameRefusals : public ScenarioSettingsTest, public testing::WithParamInterface<NameRefusal> {};

// A game's name is kept in its folder's name, in the repository and in every
// turn's "Info.ini", and each must give it back unchanged: otherwise a later
// turn names another folder than its own, or two games share one. Such a
// name is refused, saying why, before any folder is made.
TEST_P(ScenarioSettingsNameRefusals, BeforeAnyFolderIsMade) {
  // An existing folder to clash with; after every refusal it must still be the only folder in
  // data/pbem.
  std::filesystem::create_directories(folder_.path() / "data/pbem/Wojna Lodz");
  cGame& game = PbemGameOfTwo(GetParam().gameName);
  ClickControl(kStartButton);
  ASSERT_NE(TopDialog, nullptr);
  EXPECT_EQ(static_cast<CDXUTStatic*>(TopDialog->GetControl(687))->GetText(), GetParam().text());
  EXPECT_EQ(game.GetGameState(), kGameLoaded);
  // A refused start does not store the refused name in the game.
  EXPECT_NE(game.pbemGameName, GetParam().gameName);
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / "data/pbem")) {
    folders.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(folders, std::vector<std::string>{"Wojna Lodz"});
}

INSTANTIATE_TEST_SUITE_P(
    Names, ScenarioSettingsNameRefusals,
    testing::Values(
        // "Info.ini" holds the name in the Western European code page: "Игра"
        // would come back as "????", and so would every other name of its length.
        NameRefusal{"LettersTheCodePageLacks", u"Игра",
                    [] {
                      return Format(GetText("start_refused_pbem_name_%s_%s"), u"Игра",
                                    u"holds letters outside the Western European (Windows-1252) code page");
                    }},
        // "Info.ini" gives "Wojna Lodz" back, the name of another folder.
        NameRefusal{"TrailingBlank", u"Wojna Lodz ",
                    [] {
                      return Format(GetText("start_refused_pbem_name_%s_%s"), u"Wojna Lodz ",
                                    u"begins or ends with a blank");
                    }},
        NameRefusal{"LeadingBlank", u" Duel",
                    [] {
                      return Format(GetText("start_refused_pbem_name_%s_%s"), u" Duel", u"begins or ends with a blank");
                    }},
        // The folder of "Wojna Lodz" answers to this name too.
        NameRefusal{"AnotherGamesNameInAnotherCase", u"wojna lodz",
                    [] {
                      return Format(GetText("start_refused_pbem_name_taken_%s_%s"), u"wojna lodz",
                                    ShownPath(u"data\\pbem\\Wojna Lodz"));
                    }}),
    [](const auto& info) { return info.param.name; });

struct PlayerRefusal {
  const char* name;
  const char16_t* player;
  const char16_t* email;
  std::u16string (*text)();
};

class ScenarioSettingsPlayerRefusals : public ScenarioSettingsTest,
                                       public testing::WithParamInterface<PlayerRefusal> {};

// "Info.ini" keeps the players in the Western European code page: "Борис"
// would be "?????" in every later turn and in the hand-over message of the
// other machine. The player is not saved, new or renamed.
TEST_P(ScenarioSettingsPlayerRefusals, AreNotSavedAndTheMessageSaysWhy) {
  cGame& game = PbemGameOfTwo(u"Duel");
  // Adds player 1 directly to the game, and FillPbemPlayers refreshes the list, so row 0 is that
  // player and row 1 is the new-player entry.
  PushBackSetupRecord(game.pbemPlayers, 1, u"Ann", u"ann@example.org");
  Menu().FillPbemPlayers();
  // Both the new-player row and the existing player's row are tried, so neither an add nor a
  // rename may go through.
  for (int row : {1, 0}) {
    SelectRow(kPlayerList, row);
    SetField(kPlayerNameField, GetParam().player);
    SetField(kPlayerEmailField, GetParam().email);
    ClickControl(kSavePlayerButton);
    auto* box = dynamic_cast<cDialogTekstowy*>(TopDialog);
    ASSERT_NE(box, nullptr) << row;
    EXPECT_EQ(static_cast<CDXUTStatic*>(box->GetControl(687))->GetText(), GetParam().text());
    // The box is closed before the next attempt, so the next refusal must open a new one.
    MenuKeyboardCallback(VK_ESCAPE, true, false);
    ASSERT_EQ(game.pbemPlayers.size(), 1u);
    EXPECT_EQ(game.pbemPlayers[0].name, u"Ann");
    EXPECT_EQ(game.pbemPlayers[0].email, u"ann@example.org");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Players, ScenarioSettingsPlayerRefusals,
    testing::Values(PlayerRefusal{"Name", u"Борис", u"boris@example.org",
                                  [] { return Format(GetText("pbem_player_name_code_page_%s"), u"Борис"); }},
                    PlayerRefusal{"Address", u"Boris", u"борис@пример.рф",
                                  [] {
                                    return Format(GetText("pbem_player_email_code_page_%s"), u"борис@пример.рф");
                                  }}),
    [](const auto& info) { return info.param.name; });

// A save holds eight players: the eighth is added, a ninth is refused and said so.
TEST_F(ScenarioSettingsTest, PlayersAreAddedUpToWhatASaveHolds) {
  cGame& game = PbemGameOfTwo(u"Duel");
  // Player numbers 1 through kMaxPbemPlayers - 1 are added straight into the game, leaving room
  // for exactly one more.
  for (int number = 1; number < kMaxPbemPlayers; ++number) {
    PushBackSetupRecord(game.pbemPlayers, number, Format(u"P%i", number), u"p@example.org");
  }
  Menu().FillPbemPlayers();
  for (const char16_t* name : {u"Hal", u"Ivy"}) {
    // Each time the last row is the new-player entry: the first save fills the last place, and the
    // second save is refused with the limit text.
    SelectRow(kPlayerList, Get<CDXUTListBox>(kPlayerList).GetSize() - 1);
    SetField(kPlayerNameField, name);
    ClickControl(kSavePlayerButton);
  }
  ASSERT_EQ(game.pbemPlayers.size(), static_cast<std::size_t>(kMaxPbemPlayers));
  EXPECT_EQ(game.pbemPlayers.back().name, u"Hal");
  EXPECT_EQ(game.pbemPlayers.back().number, kMaxPbemPlayers);
  auto* box = dynamic_cast<cDialogTekstowy*>(TopDialog);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(static_cast<CDXUTStatic*>(box->GetControl(687))->GetText(),
            Format(GetText("pbem_player_limit_%i"), kMaxPbemPlayers));
}

TEST_F(ScenarioSettingsTest, AValidPbemStartMakesTheFolderAndASecondStartOfTheNameFails) {
  // Both attempts use the same name in one test: the first start makes data/pbem/Duel, so the
  // second start finds the folder already taken.
  for (int attempt = 0; attempt < 2; ++attempt) {
    cGame& game = PbemGameOfTwo(u"Duel");
    test::LogCapture log;
    ClickControl(kStartButton);
    EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "data/pbem/Duel"));
    if (attempt == 0) {
      EXPECT_TRUE(ModalDialogStack.empty());
      EXPECT_EQ(game.pbemGame, 1);
      EXPECT_EQ(game.pbemGameName, u"Duel");
      // Country 5, Events, which carries the special flag, is made human at the start.
      EXPECT_EQ(game.GetCountry(5)->humanControlled, 1) << "the special country plays its events";
      EXPECT_EQ(CurrentMenu, nullptr);
      EXPECT_TRUE(log.Contains(u"============== Starting game =============="));
      // Ends the started game before the second attempt builds a game of its own.
      DestroyGame();
    } else {
      ASSERT_NE(TopDialog, nullptr);
      EXPECT_EQ(static_cast<CDXUTStatic*>(TopDialog->GetControl(687))->GetText(),
                Format(GetText("start_refused_pbem_name_taken_%s_%s"), u"Duel", ShownPath(u"data\\pbem\\Duel")));
      EXPECT_EQ(game.GetGameState(), kGameLoaded);
    }
  }
}

TEST_F(ScenarioSettingsTest, ASavedPbemGameKeepsItsNameAndStartsForTheLocalPlayerWithoutANewFolder) {
  cGame& game = MakeStandardGame();
  // A saved e-mail game whose repository records this machine as player 2, the player of Zeta,
  // which is next to move; in the refusal test, player 1 is refused.
  game.loadedGame = 1;
  game.pbemGame = 1;
  game.pbemGameName = u"Ongoing";
  game.GetCountry(3)->humanControlled = 0;
  game.GetCountry(1)->humanControlled = 1;
  game.GetCountry(1)->pbemPlayerId = 2;
  game.playerControl.currentCountry = game.GetCountry(6);
  // data/pbem exists, but Ongoing's folder does not, and the start must not create it.
  std::filesystem::create_directories(folder_.path() / "data/pbem");
  // This machine last played as player 2, whose country is next.
  UpdatePbemRepository(2, u"Ongoing");
  Open();
  EXPECT_EQ(Get<CDXUTEditBox>(kPbemNameField).GetText(), u"Ongoing");
  // The saved game's name is shown but cannot be edited, and the box comes checked from the save.
  EXPECT_FALSE(Get<CDXUTEditBox>(kPbemNameField).GetEnabled());
  EXPECT_TRUE(Get<CDXUTCheckBox>(kPbemCheckBox).GetChecked());
  ClickControl(kStartButton);
  EXPECT_TRUE(ModalDialogStack.empty());
  EXPECT_EQ(CurrentMenu, nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "data/pbem/Ongoing"));
  EXPECT_EQ(game.pbemGameName, u"Ongoing");
}

// A turn received into the game's folder is loaded from that folder: the game
// stands at the turn the folder holds and starts; a save standing behind it
// (the turn was handed over since) is refused.
TEST_F(ScenarioSettingsTest, ASavedPbemGameStartsAtTheTurnItsFolderHoldsButNotBehindIt) {
  cGame& game = MakeStandardGame();
  game.loadedGame = 1;
  game.pbemGame = 1;
  game.pbemGameName = u"Ongoing";
  // The save stands at turn 4; the folder first says turn 5, which is ahead of it.
  game.turn = 4;
  game.GetCountry(3)->humanControlled = 0;
  game.GetCountry(1)->humanControlled = 1;
  game.GetCountry(1)->pbemPlayerId = 2;
  game.playerControl.currentCountry = game.GetCountry(6);
  folder_.Write("data/pbem/Ongoing/Info.ini", "[Save]\r\nTurn=5\r\n");
  UpdatePbemRepository(2, u"Ongoing");
  Open();
  ClickControl(kStartButton);
  auto* box = dynamic_cast<cDialogTekstowy*>(TopDialog);
  ASSERT_NE(box, nullptr);
  // A folder without a countries table does not say whose move its turn awaits.
  EXPECT_EQ(static_cast<CDXUTStatic*>(box->GetControl(687))->GetText(),
            Format(GetText("pbem_save_behind_folder_%s"),
                   ShownPath(u"data\\pbem\\Ongoing") +
                       u" holds this turn of this game or a later one: this turn was handed over already"));
  MenuKeyboardCallback(VK_ESCAPE, true, false);
  ASSERT_TRUE(ModalDialogStack.empty());
  // A countries table whose only unfinished human country is player 2's: the
  // folder holds the other players' answer, and the refusal points to it.
  std::string row;
  // A single row of 63 semicolon-separated columns: 1 in columns 2 and 14, 2 in the last, and 0
  // everywhere else, ended by CRLF.
  for (int column = 1; column <= 63; ++column) {
    row += column == 2 || column == 14 ? "1" : column == 63 ? "2" : "0";
    row += column < 63 ? ";" : "\r\n";
  }
  folder_.Write("data/pbem/Ongoing/countries.csv", row);
  ClickControl(kStartButton);
  box = dynamic_cast<cDialogTekstowy*>(TopDialog);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(static_cast<CDXUTStatic*>(box->GetControl(687))->GetText(),
            Format(GetText("pbem_save_behind_received_turn_%s"), ShownPath(u"data\\pbem\\Ongoing")));
  MenuKeyboardCallback(VK_ESCAPE, true, false);
  ASSERT_TRUE(ModalDialogStack.empty());
  // With the table gone and the folder at turn 4, the same turn as the save, the start goes
  // through.
  std::filesystem::remove(folder_.path() / "data/pbem/Ongoing/countries.csv");
  folder_.Write("data/pbem/Ongoing/Info.ini", "[Save]\r\nTurn=4\r\n");
  ClickControl(kStartButton);
  EXPECT_TRUE(ModalDialogStack.empty());
  EXPECT_EQ(CurrentMenu, nullptr);
}

// The parameter chooses the way back: true sends Escape, false clicks the back button.
class ScenarioSettingsBack : public ScenarioSettingsTest, public testing::WithParamInterface<bool> {};

TEST_P(ScenarioSettingsBack, BackAndEscapeDestroyTheGameAndShowTheScenarioMenu) {
  MakeStandardGame();
  Open();
  if (GetParam()) {
    MenuKeyboardCallback(VK_ESCAPE, true, false);
  } else {
    ClickControl(kBackButton);
  }
  // Both ways destroy the game and replace the settings menu with the scenario menu.
  EXPECT_EQ(gGame, nullptr);
  EXPECT_NE(dynamic_cast<cScenarioMenu*>(CurrentMenu), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, ScenarioSettingsBack, testing::Values(false, true));

TEST_F(ScenarioSettingsTest, StartWithAHumanCountryHandsTheGameOver) {
  // Alpha is human in the standard game and the box is never ticked, so the first refusal check
  // passes and none of the e-mail checks apply.
  MakeStandardGame();
  Open();
  ClickControl(kStartButton);
  EXPECT_TRUE(ModalDialogStack.empty());
  EXPECT_EQ(CurrentMenu, nullptr);
  // The start moves the game out of the loaded state and leaves pbemGame at 0.
  EXPECT_NE(gGame->GetGameState(), kGameLoaded);
  EXPECT_EQ(gGame->pbemGame, 0);
}

}  // namespace
}  // namespace tr
