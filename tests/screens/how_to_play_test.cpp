// The rules screen: the start-date text, page changes in its three modes, the
// buttons ignored while a change runs, and where it returns.
#include "screens/how_to_play.h"

#include "core/text/localization_manager.h"
#include "engine/base/date_time.h"
#include "screens_fixture.h"

namespace {

using screenstest::ProbeScreen;
using screenstest::ScreensTest;

// The expected text opens with a line break because the formatted date brings its own, so a term
// can place it straight after a word.
struct DateCase {
  int year, month, day, hour, minute;
  const char* text;
};

// The day is padded to two digits and the minute too, but the hour is not. The suffix follows the
// last digit except for 11 to 13, which take "th": 3 gives "03rd", 13 gives "13th", 23 gives
// "23rd". On the 12-hour clock, hour 0 becomes 12 AM and hour 12 stays 12 PM, so 0:05 reads "12:05
// AM" and 18:45 reads "6:45 PM".
TEST(HowToPlayStartText, WritesTheDateInWordsWithItsSuffix) {
  const DateCase cases[] = {
      {2021, 1, 2, 19, 0, "\nSaturday, January 02nd 2021 at 7:00 PM"},
      {2021, 1, 1, 0, 5, "\nFriday, January 01st 2021 at 12:05 AM"},
      {2021, 1, 3, 12, 30, "\nSunday, January 03rd 2021 at 12:30 PM"},
      {2021, 1, 4, 9, 9, "\nMonday, January 04th 2021 at 9:09 AM"},
      {2021, 3, 11, 23, 59, "\nThursday, March 11th 2021 at 11:59 PM"},
      {2021, 3, 12, 13, 0, "\nFriday, March 12th 2021 at 1:00 PM"},
      {2021, 3, 13, 1, 0, "\nSaturday, March 13th 2021 at 1:00 AM"},
      {2021, 3, 21, 11, 0, "\nSunday, March 21st 2021 at 11:00 AM"},
      {2021, 3, 22, 10, 0, "\nMonday, March 22nd 2021 at 10:00 AM"},
      {2021, 3, 23, 10, 0, "\nTuesday, March 23rd 2021 at 10:00 AM"},
      {2021, 12, 31, 18, 45, "\nFriday, December 31st 2021 at 6:45 PM"},
  };
  for (const DateCase& c : cases) {
    auto at = eng::DateTime::FromParts(eng::DateTimeKind::Local, c.year, c.month, c.day, c.hour, c.minute);
    // The parts may not form a date, so the result is checked before it is dereferenced below.
    ASSERT_TRUE(at);
    EXPECT_EQ(HowToPlay::FormatStartText(*at), c.text);
  }
}

TEST(HowToPlayStartText, FillsTheTermOrShowsTheOverride) {
  LocalizationManager::ResetForTests();
  // The term has no space before its placeholder, since a readable time starts with a line break.
  // The fallback has none, which is why it reads "on[Coming Soon]!".
  LocalizationManager::UpdateTerm("instructions_screen_3_body", "en", "The show starts on{start_time}!");
  struct Case {
    const char* name;
    const char* rulesOverride;
    const char* startTime;
    const char* expected;
  };
  // A non-empty override is returned word for word: its own {start_time} stays unfilled even
  // though the time beside it is readable. An empty override leaves the choice to the time, and
  // text that does not parse is treated like no time at all.
  const Case cases[] = {
      {"a readable time", "", "1/2/2021 7:00:00 PM", "The show starts on\nSaturday, January 02nd 2021 at 7:00 PM!"},
      {"an unreadable time", "", "soon-ish", "The show starts on[Coming Soon]!"},
      {"an empty time", "", "", "The show starts on[Coming Soon]!"},
      {"the override wins", "Next show: {start_time} TBA", "1/2/2021 7:00:00 PM", "Next show: {start_time} TBA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HowToPlay::EventText(c.rulesOverride, c.startTime), c.expected) << c.name;
  }
  // Terms are static and outlive the test, so the one added above is dropped here.
  LocalizationManager::ResetForTests();
}

class HowToPlayTest : public ScreensTest {
 protected:
  // A rules screen with `pages` pages and one exit button, not yet started.
  HowToPlay* Build(int pages) {
    eng::GameObject* root = host->CreateObject("HowToPlay");
    auto* group = root->AddComponent<eng::CanvasGroup>();
    screen = root->AddComponent<HowToPlay>();
    screen->StateName = "HowToPlay";
    screen->UICanvasGroup = group;
    // Pages come in from x = 500, rest at 0 and leave towards -500. The two ends differ in sign so
    // that a position tells entering from leaving.
    screen->Motion.MoveInPos = {500, 0, 0};
    screen->Motion.MoveOutPos = {-500, 0, 0};
    // The order of RulesItems is the order of the pages, and currentIndex counts along it. Labels,
    // keys and the way-on button stay unset, so the screen has to work without them.
    for (int i = 0; i < pages; ++i) {
      eng::GameObject* page = root->CreateChild("Rule" + std::to_string(i));
      auto* item = page->AddComponent<RuleItem>();
      item->canvas = page->AddComponent<eng::CanvasGroup>();
      screen->RulesItems.push_back(item);
    }
    exit = root->CreateChild("Exit");
    screen->ExitBtns.push_back(exit);
    return screen;
  }
  // A null config selects the default mode, which returns to the main menu.
  void Start(StateConfigPtr config) { screen->StartState(camera, std::move(config)); }
  static StateConfigPtr Config(StateID back, HowToPlayMode mode, LobbyType lobby = LobbyType::MainEvent) {
    auto c = std::make_shared<HowToPlayConfig>();
    c->ReturnState = back;
    c->Mode = mode;
    c->LobbyType = lobby;
    return c;
  }
  // Lets a running page change finish.
  void Settle() { host->RunFor(0.6); }
  // Which pages are on screen.
  std::string Visible() const {
    // One digit per page in page order, "010" meaning that just the second is active. It reads the
    // active flag and not the alpha, so a page that is still transparent counts as 1.
    std::string s;
    for (const auto& page : screen->RulesItems) s += page->gameObject().activeSelf() ? '1' : '0';
    return s;
  }

  // Both pointers follow the latest Build, so a test that builds again must be done with the
  // earlier screen.
  HowToPlay* screen = nullptr;
  eng::GameObject* exit = nullptr;
};

TEST_F(HowToPlayTest, DefaultModeWalksThePagesThenCloses) {
  Build(3);
  Start(nullptr);
  EXPECT_EQ(Visible(), "100");  // the first page starts coming in at once, transparent
  EXPECT_FLOAT_EQ(screen->RulesItems[0]->canvas->alpha, 0);
  Settle();
  EXPECT_EQ(Visible(), "100");
  EXPECT_TRUE(exit->activeSelf());
  screen->ContinueToNextRule();
  Settle();
  EXPECT_EQ(Visible(), "010");
  screen->PressedBackBtn();
  Settle();
  EXPECT_EQ(Visible(), "100");
  screen->PressedBackBtn();  // never before the first page
  Settle();
  EXPECT_EQ(screen->currentIndex(), 0);
  // From index 0 three continues give 1, 2 and 3. Index 3 equals the page count and means past the
  // last page: nothing is visible and no other screen has been asked for. It takes one more
  // continue to close.
  for (int i = 0; i < 3; ++i) {
    screen->ContinueToNextRule();
    Settle();
  }
  EXPECT_EQ(Visible(), "000");
  EXPECT_EQ(screen->currentIndex(), 3);
  EXPECT_EQ(Shown(), "");
  screen->ContinueToNextRule();
  EXPECT_TRUE(Shows("MainMenu"));
  EXPECT_EQ(LastConfig(), nullptr);
}

TEST_F(HowToPlayTest, TheWayOnAfterTheLastPageShowsOnlyThenAndContinues) {
  Build(2);
  eng::GameObject* onward = host->CreateObject("AfterLastPage");
  // Set before Start, because entering the screen is what hides it.
  screen->AfterLastPageBtn = onward;
  Start(Config(StateID::MainMenu, HowToPlayMode::Tutorial));
  EXPECT_FALSE(onward->activeSelf()) << "hidden on entry";
  Settle();
  screen->ContinueToNextRule();
  Settle();
  EXPECT_FALSE(onward->activeSelf()) << "hidden on the last page";
  // A page's own button takes the same path as ContinueToNextRule, so here it moves the index from
  // 1 to 2, the page count.
  screen->RulesItems[1]->OnClickedRuleBtn();  // the last page's own button: no page left
  host->Steps(2);
  EXPECT_FALSE(onward->activeSelf()) << "hidden while the last page leaves";
  Settle();
  EXPECT_EQ(screen->currentIndex(), 2);
  EXPECT_TRUE(onward->activeSelf()) << "the way on once the last page has gone";
  screen->PressedBackBtn();  // back to the last page hides it again
  Settle();
  EXPECT_EQ(screen->currentIndex(), 1);
  EXPECT_FALSE(onward->activeSelf());
  screen->ContinueToNextRule();
  Settle();
  ASSERT_TRUE(onward->activeSelf());
  screen->ContinueToNextRule();  // what the button calls
  EXPECT_TRUE(Shows("MainMenu"));
}

TEST_F(HowToPlayTest, PageMovesFromEntryToRestAndFades) {
  Build(2);
  Start(nullptr);
  RuleItem* first = screen->RulesItems[0].get();
  host->Step();
  // After a single frame the page must lie strictly between entry and rest, which rules out both a
  // jump to the end and a late start.
  const float x = first->gameObject().rectTransform().localPosition().x;
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 500);
  EXPECT_LT(first->canvas->alpha, 1);
  Settle();
  EXPECT_FLOAT_EQ(first->gameObject().rectTransform().localPosition().x, 0);
  EXPECT_FLOAT_EQ(first->canvas->alpha, 1);
  screen->ContinueToNextRule();
  Settle();
  EXPECT_FLOAT_EQ(first->gameObject().rectTransform().localPosition().x, -500);
  EXPECT_FALSE(first->gameObject().activeSelf());
}

TEST_F(HowToPlayTest, ButtonsAreIgnoredWhileAChangeRuns) {
  Build(3);
  Start(nullptr);
  host->Steps(3);
  // Without a change in progress the three presses below would be carried out and the test would
  // prove nothing.
  ASSERT_TRUE(screen->isAnimating());
  screen->ContinueToNextRule();
  screen->CloseHowToPlay();
  screen->PressedBackBtn();
  Settle();
  // A queued continue would have given index 1, and an accepted close would have shown the menu.
  EXPECT_EQ(screen->currentIndex(), 0);
  EXPECT_EQ(Visible(), "100");
  EXPECT_EQ(Shown(), "");
  screen->ContinueToNextRule();
  host->Steps(3);
  // Had this press been kept, the index would end at 2.
  screen->ContinueToNextRule();  // dropped, not queued
  Settle();
  EXPECT_EQ(screen->currentIndex(), 1);
}

TEST_F(HowToPlayTest, BattleModeShowsOnePageThenTheBattle) {
  PlayerDataManager::BattleModeEnabled = true;
  Build(3);
  Start(Config(StateID::BattleMode, HowToPlayMode::Battle, LobbyType::Battle));
  EXPECT_FALSE(exit->activeSelf());
  Settle();
  EXPECT_EQ(Visible(), "100");
  screen->PressedBackBtn();
  Settle();
  EXPECT_EQ(Visible(), "100");
  // One press leaves page 0 and goes on to the battle by itself, although two more pages exist.
  // The default mode would show "010" here.
  screen->RulesItems[0]->OnClickedRuleBtn();  // the page's own button
  Settle();
  EXPECT_EQ(Visible(), "000");
  EXPECT_TRUE(Shows("BattleMode"));
  // The lobby type passed in is not handed on to the battle screen.
  EXPECT_EQ(LastConfig(), nullptr);
}

TEST_F(HowToPlayTest, TutorialHidesTheExitsAndReturnsWhereAsked) {
  struct Case {
    const char* name;
    StateID back;
    LobbyType lobby;
    const char* shown;
    bool lobbyConfig;
  };
  // The lobby type is boxed and passed on when the return state is the lobby; the menu gets no
  // such config, whatever type was given.
  const Case cases[] = {
      {"to the menu", StateID::MainMenu, LobbyType::MainEvent, "MainMenu", false},
      {"to the main event's lobby", StateID::Lobby, LobbyType::MainEvent, "Lobby", true},
      {"to a battle's lobby", StateID::Lobby, LobbyType::Battle, "Lobby", true},
  };
  PlayerDataManager::sShowState = ShowState::Lobby;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is static, so starts from an earlier round are cleared; the last two rounds expect
    // the same screen.
    ProbeScreen::starts.clear();
    Build(2);
    Start(Config(c.back, HowToPlayMode::Tutorial, c.lobby));
    EXPECT_FALSE(exit->activeSelf());
    Settle();
    screen->ContinueToNextRule();
    Settle();
    EXPECT_EQ(Visible(), "01");
    screen->ContinueToNextRule();
    Settle();
    EXPECT_EQ(Visible(), "00");
    screen->ContinueToNextRule();
    ASSERT_TRUE(Shows(c.shown));
    // The cast gives null for a missing config as well as for one of another type, so the menu
    // case accepts either.
    auto boxed = std::dynamic_pointer_cast<const BoxedConfig<LobbyType>>(LastConfig());
    EXPECT_EQ(boxed != nullptr, c.lobbyConfig);
    if (boxed) {
      EXPECT_EQ(boxed->value, c.lobby);
    }
    // Removes this round's screen and runs a frame before the next Build creates one of the same
    // name.
    eng::Destroy(&screen->gameObject());
    host->Step();
  }
}

TEST_F(HowToPlayTest, AnExitClosesFromAnyPage) {
  Build(3);
  Start(nullptr);
  Settle();
  screen->ContinueToNextRule();
  Settle();
  screen->CloseHowToPlay();
  host->Step();
  EXPECT_TRUE(screen->isAnimating());
  // The menu is asked for while the page is still leaving; closing does not wait for the move to
  // end.
  EXPECT_TRUE(Shows("MainMenu"));
}

// With no pages, index 0 already equals the page count, so the first continue counts as one past
// the end.
TEST_F(HowToPlayTest, NoPagesShowsNothingAndTheNextContinueCloses) {
  Build(0);
  Start(nullptr);
  Settle();
  EXPECT_EQ(screen->currentIndex(), 0);
  screen->ContinueToNextRule();
  EXPECT_TRUE(Shows("MainMenu"));
}

TEST_F(HowToPlayTest, OwnKeysWinOverTheSceneText) {
  LocalizationManager::ResetForTests();
  LocalizationManager::UpdateTerm("rule_title", "en", "How to play");
  Build(1);
  RuleItem* page = screen->RulesItems[0].get();
  // Labels, scene texts and the key are in place before Start, since starting the screen writes
  // the localized title.
  page->TitleLabel = page->gameObject().CreateChild("Title")->AddComponent<eng::TextLabel>();
  page->DescriptionLabel = page->gameObject().CreateChild("Body")->AddComponent<eng::TextLabel>();
  page->TitleLabel->text = "scene title";
  page->DescriptionLabel->text = "scene body";
  page->TitleKey = "rule_title";
  Start(nullptr);
  EXPECT_EQ(page->TitleLabel->text, "How to play");
  EXPECT_EQ(page->DescriptionLabel->text, "scene body");
  // The key beats the config as well, so "cfg title" is ignored. The description has no key and
  // takes "cfg body" in place of the scene text. The null second argument is the callback the
  // button would call.
  page->Init(RuleConfig{"n", "cfg title", "cfg body", "cfg button", "tag"}, nullptr);
  EXPECT_EQ(page->TitleLabel->text, "How to play");
  EXPECT_EQ(page->DescriptionLabel->text, "cfg body");
  page->OnClickedRuleBtn();  // no callback: nothing happens
  LocalizationManager::ResetForTests();
}

}  // namespace
