// The loading overlay: one at a time, its fades, its time-out and its end.
#include "core/app/loading_screen.h"

#include "core_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/base/screen.h"
#include "engine/ui/ui_system.h"

namespace {

using coretest::CoreTest;

class LoadingScreenTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    LoadingScreen::RegisterTemplate();
    parent = host->CreateObject("canvas");
    // At 0.05 s a frame the 0.5 s fade takes ten frames, so the tests can stop partway through it.
    host->SetFrameTime(0.05);
  }
  // Reads through the active overlay without a check, so call it only while there is one.
  float alpha() const { return LoadingScreen::sActiveLoadingScreen->LoadingScreenCanvas->alpha; }
  eng::GameObject* parent = nullptr;
};

TEST_F(LoadingScreenTest, OneOverlayAtATimeWithItsFirstTimeOut) {
  int first = 0, second = 0;
  LoadingScreen* overlay = LoadingScreen::CreateNewLoadingScreen(parent, [&] { ++first; }, true, 15);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->gameObject().name(), "temp_loading_screen");
  EXPECT_EQ(overlay->gameObject().parent(), parent);
  // The second request gets the overlay that is already up, and its own callback and 1 s limit are
  // dropped: second stays 0 to the end.
  EXPECT_EQ(LoadingScreen::CreateNewLoadingScreen(parent, [&] { ++second; }, true, 1), overlay);
  EXPECT_TRUE(log().Contains("[LoadingScreen] Loading Screen was already active returning active loading screen"));

  host->RunFor(0.5);  // the fade-in
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_TRUE(overlay->isActive());
  // About 15.4 s after creation, but only 14.9 s at full display; the next 0.2 s passes the limit
  // of 15.
  host->RunFor(14.9);
  EXPECT_EQ(first, 0) << "the time-out counts full display only";
  host->RunFor(0.2);
  EXPECT_EQ(first, 1);
  host->RunFor(20);
  EXPECT_EQ(first, 1) << "once";
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(LoadingScreen::sActiveLoadingScreen) << "the overlay does not close by itself";
}

TEST_F(LoadingScreenTest, StopDuringTheFadeInReversesFromWhereItIs) {
  LoadingScreen::CreateNewLoadingScreen(parent, nullptr, true, -1);
  // Four of the ten fade-in frames, so the alpha must lie strictly between its ends.
  host->Steps(4);  // 0.2 s of the 0.5 s fade-in
  EXPECT_GT(alpha(), 0.0f);
  EXPECT_LT(alpha(), 1.0f);
  EXPECT_TRUE(LoadingScreen::StopLoadingScreen());
  // Created again while fading out: the same overlay, still on its way out.
  LoadingScreen* again = LoadingScreen::CreateNewLoadingScreen(parent, nullptr, true, -1);
  EXPECT_EQ(again->state(), LoadingScreenState::Out);
  // Three frames of fading out are too few after four of fading in, and five are enough. A
  // fade-out that started from full display would need ten.
  host->Steps(3);
  EXPECT_TRUE(LoadingScreen::sActiveLoadingScreen);
  host->Steps(2);
  EXPECT_FALSE(LoadingScreen::sActiveLoadingScreen) << "gone after about as long as it faded in";
  EXPECT_TRUE(log().Contains("[LoadingScreen] Destroyed active loading screen"));
  // The active overlay is cleared first; one more frame lets the destroyed object leave its parent
  // before the children are counted.
  host->Step();
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_FALSE(LoadingScreen::StopLoadingScreen());
}

TEST_F(LoadingScreenTest, NotStartedStaysInvisibleAndGoesWithItsParent) {
  LoadingScreen* overlay = LoadingScreen::CreateNewLoadingScreen(parent, nullptr, false, 5);
  host->RunFor(1);
  EXPECT_EQ(overlay->state(), LoadingScreenState::Idle);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  // An overlay created with false waits for this call, however long it has existed, and only then
  // fades in.
  overlay->StartLoadingScreen();
  host->RunFor(0.6);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  // Destroying the parent takes the overlay along without any call to LoadingScreen. The shared
  // reference must then read as empty, or the next creation would return a dead overlay.
  eng::Destroy(parent);
  host->Step();
  EXPECT_FALSE(LoadingScreen::sActiveLoadingScreen);
  LoadingScreen::EndLoadingScreen();
  EXPECT_TRUE(log().Contains("[LoadingScreen] Tried to Destroy empty loading screen"));
  // A new one can be made after the old one went with its parent.
  EXPECT_NE(LoadingScreen::CreateNewLoadingScreen(host->CreateObject("other"), nullptr, true, -1), nullptr);
}

// A screen with one big button under the overlay: what a tap reaches, and
// what the player sees, while the overlay comes, stays and goes.
class LoadingScreenOverButtonTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    LoadingScreen::RegisterTemplate();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    screen = host->CreateObject("screen");
    screen->AddComponent<eng::Canvas>();
    eng::GameObject* object = screen->CreateChild("button");
    // The button fills the 1080 by 1920 screen, so a tap in the middle hits it unless something
    // lies above.
    object->rectTransform().StretchToParent();
    button = object->AddComponent<eng::Button>();
    button->targetGraphic = object->AddComponent<eng::Image>();
    button->onClick.AddListener([this] { ++clicks; });
    host->SetFrameTime(0.05);
    // One frame before the first tap, so that the screen has been through an update when input
    // arrives.
    host->Step();
  }
  void TearDown() override {
    eng::Input::Reset();
    CoreTest::TearDown();
  }
  // A tap in the middle of the screen; true when the button took it.
  bool Tap() {
    // Compares counts instead of resetting them, so clicks keeps the total for the whole test.
    // Each tap takes two frames, 0.1 s, which also moves any running fade along.
    const int before = clicks;
    eng::Input::InjectTouch(3, eng::TouchPhase::Began, {540, 960});
    host->Step();
    eng::Input::InjectTouch(3, eng::TouchPhase::Ended, {540, 960});
    host->Step();
    return clicks > before;
  }
  // How strongly the overlay's layer and spinner are painted now.
  static float Painted(const char* path) {
    // Returns 0 when there is no overlay and -1 when the path leads nowhere or the object has no
    // image, so a missing part fails the lower bounds in the tests. An empty path means the
    // overlay object itself.
    LoadingScreen* overlay = LoadingScreen::sActiveLoadingScreen.get();
    if (overlay == nullptr) return 0;
    eng::GameObject* object = *path ? overlay->gameObject().Find(path) : &overlay->gameObject();
    return object != nullptr && object->GetComponent<eng::Image>() ? object->GetComponent<eng::Image>()->drawColor().a
                                                                   : -1;
  }

  eng::GameObject* screen = nullptr;
  eng::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(LoadingScreenOverButtonTest, ADimmedSpinningLayerTakesEveryTapFromItsStartUntilItIsGone) {
  LoadingScreen* overlay = LoadingScreen::CreateNewLoadingScreen(screen, nullptr, false, -1);
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(Tap()) << "not started: taps go through";
  EXPECT_FLOAT_EQ(Painted(""), 0.0f);

  overlay->StartLoadingScreen();
  EXPECT_FALSE(Tap()) << "from the start, even while still faint";
  host->RunFor(0.6);
  EXPECT_GT(Painted(""), 0.5f) << "the screen is dimmed";
  EXPECT_LT(Painted(""), 1.0f) << "dimmed, not hidden";
  EXPECT_GT(Painted("Spinner/Dot0"), 0.9f) << "the spinner shows";
  eng::GameObject* spinner = overlay->gameObject().Find("Spinner");
  ASSERT_NE(spinner, nullptr);
  // One frame is enough to see a turn; the rotation counts as unchanged only if all four
  // components are equal.
  const eng::Quat before = spinner->rectTransform().localRotation();
  host->Step();
  const eng::Quat after = spinner->rectTransform().localRotation();
  EXPECT_FALSE(before.x == after.x && before.y == after.y && before.z == after.z && before.w == after.w)
      << "the spinner turns";
  EXPECT_FALSE(Tap());
  // Only the tap before the start got through; those during the fade-in and at full display did
  // not.
  EXPECT_EQ(clicks, 1);

  ASSERT_TRUE(LoadingScreen::StopLoadingScreen());
  // This frame and the two of the tap make 0.15 s, well inside the 0.5 s fade-out, so the overlay
  // is still there to take the tap.
  host->Step();
  ASSERT_TRUE(LoadingScreen::sActiveLoadingScreen);
  EXPECT_FALSE(Tap()) << "while fading out";
  host->RunFor(1);
  ASSERT_FALSE(LoadingScreen::sActiveLoadingScreen);
  // The overlay is no longer the active one, and one more frame makes sure that its object is gone
  // from the screen too.
  host->Step();
  EXPECT_TRUE(Tap()) << "once it is gone";
}

// The overlay lands above what its parent already holds, whatever was added
// after the parent's other children.
TEST_F(LoadingScreenOverButtonTest, AStartedOverlayLiesAboveItsSiblings) {
  // Created but not started, so that the button added next comes after it among the children and
  // would lie on top. Being last at creation is therefore not enough: the start has to bring the
  // overlay to the front.
  LoadingScreen* overlay = LoadingScreen::CreateNewLoadingScreen(screen, nullptr, false, -1);
  eng::GameObject* later = screen->CreateChild("later");
  later->rectTransform().StretchToParent();
  auto* laterButton = later->AddComponent<eng::Button>();
  laterButton->targetGraphic = later->AddComponent<eng::Image>();
  int laterClicks = 0;
  laterButton->onClick.AddListener([&] { ++laterClicks; });
  overlay->StartLoadingScreen();
  Tap();
  // Both counts must stay at zero, since the tap may reach neither the newer button nor the older
  // one beneath it.
  EXPECT_EQ(laterClicks, 0);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
