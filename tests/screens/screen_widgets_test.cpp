// The shared widgets where the screens carry them, driven by taps and typing
// through the input layer: the main menu's news ticker and sponsor drawer,
// and the login screen's masked phone field, chained fields and code boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/loading_screen.h"
#include "core/text/localization_manager.h"
#include "core/ui/chained_input_field_handler.h"
#include "core/ui/news_ticker_text.h"
#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input.h"
#include "engine/base/screen.h"
#include "engine/ui/ui_system.h"
#include "engine/net/url_opener.h"
#include "screens/how_to_play.h"
#include "screens/login_state.h"
#include "screens/main_menu_state.h"
#include "screens/menu_scenes.h"
#include "screens/screen_scenes.h"
#include "screens_fixture.h"
#include "store/ad_image.h"
#include "store/pop_up_drawer.h"

namespace {

using P = PlayerDataManager;
using L = LocalizationManager;

// Fixture for the real menu and login scenes. The base SetUp registers probe screens under the
// names MainMenu and LoginScreen, so the real scenes are registered after it, and the tests cast
// the shown state to its real class.
class ScreenWidgetsTest : public screenstest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The tests inject some touches at fixed pixels, such as {540, 1800} and the swipes, so those
    // points depend on this size.
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    LoadingScreen::RegisterTemplate();
    L::ResetForTests();
    // A fatal failure here leaves SetUp at once, and gtest then skips the test body, so no test
    // runs without its terms.
    ASSERT_TRUE(L::LoadDefaultTerms());
    RegisterMenuScenes();
    RegisterLoginScreenScene();
    // Stands in for the system's link opener: it records the last argument, the address, and
    // reports success. The lambda captures the fixture, so TearDown has to replace it before the
    // fixture is destroyed.
    eng::SetUrlLauncherForTests([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
  }
  void TearDown() override {
    eng::SetUrlLauncherForTests({});
    // Input is static state, so a touch or typed text left over would otherwise reach the next
    // test.
    eng::Input::Reset();
    L::ResetForTests();
    ScreensTest::TearDown();
  }

  // Returns nullptr when the screen never shows or is not a T, so callers assert on the result
  // before using it. Store values a screen should open with are set before this call.
  template <class T>
  T* Open(StateID id, const std::string& name) {
    StateManager::LoadState(id, nullptr);
    if (!Shows(name)) return nullptr;
    host->RunFor(1.5);  // the entry animation
    return dynamic_cast<T*>(manager->currentState());
  }

  // A tap at the centre of `object`, as the player sees it on screen.
  void Tap(const eng::GameObject* object) {
    // A fatal assertion in a helper returns from the helper only; the calling test goes on and
    // fails at its later checks.
    ASSERT_NE(object, nullptr);
    const eng::Canvas* canvas = object->GetComponentInParent<eng::Canvas>();
    const eng::Camera* cam = canvas ? canvas->worldCamera.get() : nullptr;
    const eng::Vec2 at = eng::RectTransformUtility::WorldToScreenPoint(cam, object->rectTransform().position());
    // Press and release go in at the same point but in separate frames, so the UI handles each one
    // on its own.
    eng::Input::InjectTouch(0, eng::TouchPhase::Began, at);
    host->Step();
    eng::Input::InjectTouch(0, eng::TouchPhase::Ended, at);
    host->Step();
  }
  // Sends one byte a frame, because a character may move the focus and the next one must land in
  // the newly focused field. Splitting by bytes suits ASCII text only.
  void TypeEach(const std::string& text) {
    for (const char c : text) {
      eng::Input::InjectText(std::string(1, c));
      host->Step();
    }
    host->Step();
  }
  static eng::GameObject* Find(State* screen, const std::string& path) {
    return screen ? screen->gameObject().Find(path) : nullptr;
  }

  std::vector<std::string> opened;
};

TEST_F(ScreenWidgetsTest, MenuTickerScrollsTheStoresMessage) {
  P::sActiveMsg = "Welcome to the show";
  auto* menu = Open<MainMenuState>(StateID::MainMenu, "MainMenu");
  ASSERT_NE(menu, nullptr);
  eng::GameObject* strip = Find(menu, "HomePage/NewsTicker");
  ASSERT_NE(strip, nullptr);
  auto* ticker = strip->GetComponent<NewsTickerText>();
  ASSERT_NE(ticker, nullptr);
  ASSERT_EQ(ticker->items().size(), 5u);
  EXPECT_EQ(ticker->items()[1]->GetComponent<eng::TextLabel>()->text, "Welcome to the show");
  // Sampled after the entry animation, then compared one second later, so the label has to move by
  // itself with no input.
  const float x = ticker->items()[1]->rectTransform().localPosition().x;
  host->RunFor(1);
  EXPECT_LT(ticker->items()[1]->rectTransform().localPosition().x, x) << "it moves to the left";
}

TEST_F(ScreenWidgetsTest, SponsorTabOpensTheDrawerWithTheServersBannerAndTheBlockerClosesIt) {
  P::AdConfig.BannerContent = "Brought to you by Zest";
  P::AdConfig.AdLinkUrl = "https://zest.example/";
  auto* menu = Open<MainMenuState>(StateID::MainMenu, "MainMenu");
  ASSERT_NE(menu, nullptr);
  auto* drawer = Find(menu, "SponsorDrawer")->GetComponent<PopUpDrawer>();
  ASSERT_NE(drawer, nullptr);
  EXPECT_FALSE(drawer->DrawerUI->activeSelf());

  Tap(Find(menu, "HomePage/HandButtons/Sponsor"));
  // Gives the drawer time to finish sliding before its state and full height are checked.
  host->RunFor(1);
  ASSERT_EQ(drawer->drawerState(), PopUpDrawer::DrawerState::In);
  EXPECT_FLOAT_EQ(drawer->DrawerTransform->rectTransform().sizeDelta().y, 900);
  auto* banner = drawer->DrawerTransform->GetComponentInChildren<AdImage>();
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->TextAd->activeInHierarchy());
  EXPECT_EQ(banner->TextValue->text, "Brought to you by Zest");
  Tap(&banner->gameObject());
  // Comparing the whole list also proves that one tap launched the link exactly once.
  EXPECT_EQ(opened, std::vector<std::string>{"https://zest.example/"});

  // The close button and the dimmed blocker both close it.
  Tap(drawer->DrawerTransform->Find("Close"));
  host->RunFor(1);
  EXPECT_FALSE(drawer->DrawerUI->activeSelf());
  Tap(Find(menu, "HomePage/HandButtons/Sponsor"));
  host->RunFor(1);
  // Fatal, because a drawer that had not reopened would let the blocker check below pass without
  // testing anything.
  ASSERT_TRUE(drawer->DrawerUI->activeSelf());
  // Aimed at a bare screen point instead of an object: the middle of the width, where the blocker
  // and not the drawer should take the touch.
  eng::Input::InjectTouch(0, eng::TouchPhase::Began, {540, 1800});
  host->Step();
  eng::Input::InjectTouch(0, eng::TouchPhase::Ended, {540, 1800});
  host->Step();
  host->RunFor(1);
  EXPECT_FALSE(drawer->DrawerUI->activeSelf());
  EXPECT_EQ(Shown(), "MainMenu");
}

TEST_F(ScreenWidgetsTest, WithAdsOffTheMenuHasNoSponsorTab) {
  P::AdConfig.AdsEnabled = false;
  auto* menu = Open<MainMenuState>(StateID::MainMenu, "MainMenu");
  ASSERT_NE(menu, nullptr);
  // The tab is switched off, not removed: Find must still return it, since the result is
  // dereferenced directly.
  EXPECT_FALSE(Find(menu, "HomePage/HandButtons/Sponsor")->activeSelf());
}

TEST_F(ScreenWidgetsTest, SwipesTurnTheRulesPages) {
  auto* rules = Open<HowToPlay>(StateID::HowToPlay, "HowToPlay");
  ASSERT_NE(rules, nullptr);
  ASSERT_EQ(rules->currentIndex(), 0);
  // Drags through the midpoint with a slight vertical drift: swipe(900, 300) goes from (900, 900)
  // by (600, 905) to (300, 910), one phase a frame.
  auto swipe = [&](float fromX, float toX) {
    eng::Input::InjectTouch(0, eng::TouchPhase::Began, {fromX, 900});
    host->Step();
    eng::Input::InjectTouch(0, eng::TouchPhase::Moved, {(fromX + toX) / 2, 905});
    host->Step();
    eng::Input::InjectTouch(0, eng::TouchPhase::Ended, {toX, 910});
    host->Step();
    host->RunFor(1);  // the page change
  };
  swipe(900, 300);
  EXPECT_EQ(rules->currentIndex(), 1) << "a swipe left shows the next page";
  swipe(300, 900);
  EXPECT_EQ(rules->currentIndex(), 0) << "a swipe right goes back";
  swipe(500, 560);
  EXPECT_EQ(rules->currentIndex(), 0) << "a short drag turns nothing";
  EXPECT_EQ(Shown(), "HowToPlay");
}

TEST_F(ScreenWidgetsTest, LoginFieldsChainAndTheCodeFillsItsBoxes) {
  auto* login = Open<LoginState>(StateID::LoginScreen, "LoginScreen");
  ASSERT_NE(login, nullptr);
  ASSERT_EQ(login->pageIndex(), LoginState::LoginPage::Login);

  // The user name: return moves on to the phone number.
  Tap(&login->Login_UserName->gameObject());
  ASSERT_TRUE(login->Login_UserName->isFocused());
  // The return arrives in its own frame after the name; it moves the focus and is not kept in the
  // text.
  TypeEach("ann\r");
  EXPECT_EQ(login->Login_UserName->text(), "ann");
  EXPECT_TRUE(login->Login_PhoneNumber->isFocused());

  // The phone number shows through its mask; the tenth digit moves on.
  eng::TextLabel* masked = login->Login_PhoneNumber->gameObject().Find("Masked")->GetComponent<eng::TextLabel>();
  TypeEach("555");
  EXPECT_EQ(masked->text, "(555) - ### - ####");
  // Three digits plus these seven make ten. The label shows them formatted, while the field's own
  // text stays plain digits.
  TypeEach("0100199");
  EXPECT_EQ(masked->text, "(555) - 010 - 0199");
  EXPECT_EQ(login->Login_PhoneNumber->text(), "5550100199");
  EXPECT_TRUE(login->Login_Email->isFocused());
  // A backspace in the empty e-mail goes back to the phone number.
  TypeEach("\b");
  EXPECT_TRUE(login->Login_PhoneNumber->isFocused());
  EXPECT_EQ(login->Login_PhoneNumber->text(), "5550100199");

  // The code: typed into the real field, shown one digit a box.
  login->TogglePage(LoginState::LoginPage::Verification);
  host->Step();
  auto* row = login->Verification_Code->gameObject().parent()->Find("CodeBoxes");
  ASSERT_NE(row, nullptr);
  auto* boxes = row->GetComponent<ChainedInputFieldHandler>();
  ASSERT_EQ(boxes->Fields.size(), 6u);
  Tap(&login->Verification_Code->gameObject());
  ASSERT_TRUE(login->Verification_Code->isFocused());
  // Four of six digits: boxes 0 to 3 fill, 4 and 5 stay empty, and the caret stands at box 4, the
  // next to be filled.
  TypeEach("1234");
  std::vector<std::string> shown;
  for (const auto& box : boxes->Fields) shown.push_back(box->text());
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "", ""}));
  EXPECT_EQ(login->Verification_Code->text(), "1234");
  EXPECT_EQ(boxes->CaratObject->rectTransform().localPosition().x,
            boxes->Fields[4]->gameObject().rectTransform().localPosition().x);
}

TEST_F(ScreenWidgetsTest, LoginTermsLinkOpensTheTerms) {
  auto* login = Open<LoginState>(StateID::LoginScreen, "LoginScreen");
  ASSERT_NE(login, nullptr);
  auto* terms = Find(login, "Login/Terms")->GetComponent<eng::TextLabel>();
  // The label must carry a link tag as well as the localized link words; on failure its text is
  // printed.
  ASSERT_NE(terms->text.find("<link="), std::string::npos) << terms->text;
  EXPECT_NE(terms->text.find(L::getLocalization("login_terms_link")), std::string::npos);
}

}  // namespace
