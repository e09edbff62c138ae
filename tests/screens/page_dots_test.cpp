// The dots under the rules card, in the real scene: the shown page's dot is
// the lit pill, and a press on the page's button moves it to the next page's
// dot with a short eased change on the test clock; the battle's one-page
// mode shows no dots.
#include <gtest/gtest.h>

#include <string>

#include "core/text/localization_manager.h"
#include "core/ui/page_dots.h"
#include "engine/base/screen.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "screens/how_to_play.h"
#include "screens/screen_scenes.h"
#include "support/visible_click.h"
#include "tests/screens/screens_fixture.h"

namespace {


// Runs the rules screen with a fixed screen size and the UI system installed, so presses reach
// controls by their visible place. Injected input is static and is reset before the base teardown.
class PageDotsTest : public screenstest::AppScenesTest {
 protected:
  void SetUp() override {
    AppScenesTest::SetUp();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
  }
  void TearDown() override {
    eng::Input::Reset();
    AppScenesTest::TearDown();
  }

  // The rules screen opened in `mode`, at rest on its first page.
  HowToPlay* Open(HowToPlayMode mode) {
    auto config = std::make_shared<HowToPlayConfig>();
    config->Mode = mode;
    config->ReturnState = StateID::MainMenu;
    StateManager::LoadState(StateID::HowToPlay, config);
    if (!Shows("HowToPlay")) return nullptr;
    auto* rules = dynamic_cast<HowToPlay*>(manager->currentState());
    // Waits for the opening animation to end, since the rules screen ignores its buttons while a
    // page moves. Null means the screen never showed or never came to rest.
    if (rules == nullptr || !host->RunUntil([&] { return !rules->isAnimating(); }, 600)) return nullptr;
    return rules;
  }

  // Reads the laid-out width, which is what sets the lit pill apart from the plain dots.
  static float Width(const PageDots& dots, int i) { return dots.Dots[static_cast<size_t>(i)]->rectTransform().rect().width; }
};

TEST_F(PageDotsTest, TheLitDotFollowsTheNextButtonInEveryPagedMode) {
  for (HowToPlayMode mode : {HowToPlayMode::Default, HowToPlayMode::Tutorial}) {
    SCOPED_TRACE(mode == HowToPlayMode::Default ? "full" : "tutorial");
    HowToPlay* rules = Open(mode);
    ASSERT_NE(rules, nullptr);
    eng::Ref<HowToPlay> screen(rules);
    ASSERT_TRUE(rules->Dots) << "the scene has page dots";
    eng::Ref<PageDots> dots = rules->Dots;
    ASSERT_TRUE(dots->gameObject().activeInHierarchy());
    ASSERT_EQ(dots->Dots.size(), rules->RulesItems.size());
    EXPECT_EQ(dots->highlighted(), 0);
    EXPECT_FLOAT_EQ(dots->weight(0), 1);
    EXPECT_GT(Width(*dots, 0), Width(*dots, 1)) << "the shown page's dot is the wider pill";
    // page is the target, so the button pressed belongs to page - 1. With four pages the loop runs
    // for 1, 2 and 3 and never presses Next on the last page.
    for (int page = 1; page < static_cast<int>(rules->RulesItems.size()); ++page) {
      SCOPED_TRACE("to page " + std::to_string(page));
      ASSERT_TRUE(host->RunUntil([&] { return screen && !screen->isAnimating(); }, 600));
      // Looked up under the page's own object, because the pages share the name "Next" for their
      // buttons.
      eng::GameObject* next = rules->RulesItems[static_cast<size_t>(page - 1)]->gameObject().Find("Next");
      ASSERT_TRUE(test::ClickVisible(*host, next));
      ASSERT_TRUE(host->RunUntil([&] { return dots && dots->highlighted() == page; }, 600));
      // The highlight switches at once while the weights follow over time; one frame later the new
      // dot's weight must lie strictly between 0 and 1.
      host->Step();
      ASSERT_TRUE(dots);
      EXPECT_TRUE(dots->moving()) << "the change is eased, not a jump";
      EXPECT_GT(dots->weight(page), 0);
      EXPECT_LT(dots->weight(page), 1);
      ASSERT_TRUE(host->RunUntil([&] { return dots && !dots->moving(); }, 600));
      EXPECT_FLOAT_EQ(dots->weight(page), 1);
      EXPECT_FLOAT_EQ(dots->weight(page - 1), 0);
      EXPECT_GT(Width(*dots, page), Width(*dots, page - 1));
      EXPECT_NE(dots->Dots[static_cast<size_t>(page)]->color, dots->Dots[static_cast<size_t>(page - 1)]->color);
    }
    ASSERT_TRUE(screen);
    // Leaves the rules so that the next mode opens a new screen instead of carrying on from this
    // one's last page.
    StateManager::LoadState(StateID::MainMenu, nullptr);
    ASSERT_TRUE(Shows("MainMenu"));
  }
}

TEST_F(PageDotsTest, TheBattlesOnePageShowsNoDots) {
  HowToPlay* rules = Open(HowToPlayMode::Battle);
  ASSERT_NE(rules, nullptr);
  // The dots object still exists in battle mode; it is only inactive, so the reference must be set
  // before its state is read.
  ASSERT_TRUE(rules->Dots);
  EXPECT_FALSE(rules->Dots->gameObject().activeInHierarchy());
}

TEST_F(PageDotsTest, StillDotsDrawNothingNew) {
  HowToPlay* rules = Open(HowToPlayMode::Default);
  ASSERT_NE(rules, nullptr);
  eng::Ref<PageDots> dots = rules->Dots;
  ASSERT_TRUE(dots);
  // Size and position are copied before the run and compared exactly afterwards, so even a tiny
  // drift in a resting dot fails the test.
  const eng::Vec2 size = dots->Dots[0]->rectTransform().sizeDelta();
  const eng::Vec2 at = dots->Dots[0]->rectTransform().anchoredPosition();
  host->RunFor(1.0);
  ASSERT_TRUE(dots);
  EXPECT_FALSE(dots->moving());
  EXPECT_EQ(dots->Dots[0]->rectTransform().sizeDelta(), size);
  EXPECT_EQ(dots->Dots[0]->rectTransform().anchoredPosition(), at);
}

}  // namespace
