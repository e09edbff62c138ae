// The main menu's background band: the intro, the page changes and the
// curves that shape them, stepped frame by frame on the test clock.
#include "screens/main_menu_bg_animator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/test_host.h"

namespace {

// Runs the background animator's routines at 0.05 s a frame and checks the band's anchors and both
// images' colours. SetUp builds the objects and gives each role its own colour, so a mix-up shows.
// Run plays a routine to its end and counts frames, while StartRoutine with single steps looks at
// the middle of one. Tests of page changes play the intro first, because it leaves the home look
// they start from: lower edge 0.55, upper edge 0.9, default colour.
const eng::Color kDefault{0.2f, 0.3f, 0.9f, 1};
const eng::Color kPromo{0.9f, 0.2f, 0.5f, 1};
const eng::Color kBlue{0.1f, 0.1f, 1.0f, 1};
const eng::Color kShown{1, 1, 1, 1};
const eng::Color kHidden{1, 1, 1, 0};

void ExpectColor(eng::Color actual, eng::Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
  EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

class BgAnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::GameObject* root = host.CreateObject("Background");
    bg = root->AddComponent<MainMenuBgAnimator>();
    eng::GameObject* band = root->CreateChild("Band");
    // The transform and the main image sit on the same object, so moving the anchors resizes the
    // picture being coloured.
    bg->MainImageTransform = band;
    bg->MainImage = band->AddComponent<eng::Image>();
    bg->SupportImage = root->CreateChild("Support")->AddComponent<eng::Image>();
    bg->DefaultBgColor = kDefault;
    bg->PromoBgColor = kPromo;
    bg->BlueBgColor = kBlue;
    bg->ShownImage = kShown;
    bg->HiddenImage = kHidden;
    // With this straight line progress equals elapsed time; tests about easing put in their own
    // curve.
    bg->TransformCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  }
  // Runs `routine` to its end; the number of frames it took.
  int Run(eng::Routine routine) {
    eng::RoutineHandle handle = bg->StartRoutine(std::move(routine));
    int frames = 0;
    // The cap turns a routine that never ends into a failed frame count instead of a hang.
    while (handle.isRunning() && frames < 1000) {
      host.Step();
      ++frames;
    }
    return frames;
  }
  eng::RectTransform& band() { return bg->MainImageTransform->rectTransform(); }

  eng::TestHost host{0.05};
  MainMenuBgAnimator* bg = nullptr;
};

TEST_F(BgAnimatorTest, InitHidesBothImagesButKeepsTheirColours) {
  bg->MainImage->color = eng::Color{0.5f, 0.6f, 0.7f, 1};
  bg->Init();
  ExpectColor(bg->MainImage->color, eng::Color{0.5f, 0.6f, 0.7f, 0});
  EXPECT_FLOAT_EQ(bg->SupportImage->color.a, 0);
}

TEST_F(BgAnimatorTest, TheIntroShrinksTheBandToALineThenGrowsItInTheDefaultColour) {
  bg->StartRoutine(bg->IntroAnimation());
  // No frame has passed yet: starting the routine already runs it up to its first wait, which sets
  // the opening colours.
  ExpectColor(bg->MainImage->color, kBlue);
  ExpectColor(bg->SupportImage->color, kPromo);
  EXPECT_FLOAT_EQ(band().anchorMax().y, 0.55f);
  host.Steps(2);  // part of the 0.25 s first half
  EXPECT_GT(band().anchorMin().y, 0.05f);
  EXPECT_LT(band().anchorMin().y, 0.5f);
  ExpectColor(bg->MainImage->color, kBlue);
  // Seven frames make 0.35 s, which is 0.1 s into the second half. The lower edge now rests at
  // 0.55 and the upper one is on its way to 0.9.
  host.Steps(5);  // the first half is over, the second began
  EXPECT_NEAR(band().anchorMin().y, 0.55f, 1e-4f);
  EXPECT_GT(band().anchorMax().y, 0.55f);
  ExpectColor(bg->MainImage->color, kDefault);
}

TEST_F(BgAnimatorTest, TheIntroTakesHalfASecondAndEndsOnTheHomeLook) {
  const int frames = Run(bg->IntroAnimation());
  // 5 frames of 0.05 s per half, and the frame in which the routine returns.
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 11);
  EXPECT_NEAR(band().anchorMin().y, 0.55f, 1e-4f);
  EXPECT_NEAR(band().anchorMax().y, 0.9f, 1e-4f);
  EXPECT_NEAR(band().anchorMax().x, 1.0f, 1e-4f);
  ExpectColor(bg->MainImage->color, kDefault);
}

TEST_F(BgAnimatorTest, PageChangesMoveTheEdgeAndColours) {
  Run(bg->IntroAnimation());
  struct Case {
    const char* name;
    MenuPage page;
    float edge;
    eng::Color band;
    eng::Color support;
  };
  // The order matters, as each change starts from where the one before ended. A page that is
  // neither shares the promo page's edge but keeps the default colour.
  const Case cases[] = {
      {"to the promo page", MenuPage::PromoAndShare, 0.1f, kPromo, kHidden},
      {"back home", MenuPage::HomePage, 0.55f, kDefault, kShown},
      {"home again: no visible change", MenuPage::HomePage, 0.55f, kDefault, kShown},
      {"a page that is neither", MenuPage::None, 0.1f, kDefault, kHidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Even home to home, where nothing moves, takes the full duration.
    const int frames = Run(bg->ChangeMenuBg(c.page));
    EXPECT_GE(frames, 10);  // Duration 0.5 s at 0.05 s a frame
    EXPECT_LE(frames, 11);
    EXPECT_NEAR(band().anchorMin().y, c.edge, 1e-4f);
    EXPECT_NEAR(band().anchorMin().x, 0, 1e-4f);
    EXPECT_NEAR(band().anchorMax().y, 0.9f, 1e-4f);  // the upper edge stays
    ExpectColor(bg->MainImage->color, c.band);
    ExpectColor(bg->SupportImage->color, c.support);
  }
}

TEST_F(BgAnimatorTest, HalfWayTheBandFollowsTheCurvesAndTheColourIsLinear) {
  Run(bg->IntroAnimation());
  // An ease that has not moved by 0.7 of the way, and a fade done at once.
  bg->TransformCurve = eng::AnimationCurve{{0, 0, 0, 0}, {0.7f, 0, 0, 0}, {1, 1, 0, 0}};
  bg->FadeCurve = eng::AnimationCurve::Constant(0, 1, 1);
  bg->StartRoutine(bg->ChangeMenuBg(MenuPage::PromoAndShare));
  host.Steps(3);  // between 0.3 and 0.4 of the way
  // The curve is still at 0 here, so the edge has not left its home position.
  EXPECT_NEAR(band().anchorMin().y, 0.55f, 1e-4f);
  ExpectColor(bg->SupportImage->color, kHidden);
  const float r = bg->MainImage->color.r;
  // Red should be about 0.2 + 0.7 * 0.35 = 0.445, give or take 0.042, which covers 0.41 at 0.3 of
  // the way and 0.48 at 0.4. Following the transform curve would give 0.2, and the fade curve 0.9.
  EXPECT_NEAR(r, kDefault.r + (kPromo.r - kDefault.r) * 0.35f, (kPromo.r - kDefault.r) * 0.06f);
}

TEST_F(BgAnimatorTest, AnOvershootingCurveStopsAtTheTarget) {
  Run(bg->IntroAnimation());
  // The curve peaks at 1.6 half way. Unclamped, the edge would reach 0.55 - 0.45 * 1.6 = -0.17.
  bg->TransformCurve = eng::AnimationCurve{{0, 0, 0, 0}, {0.5f, 1.6f, 0, 0}, {1, 1, 0, 0}};
  bg->StartRoutine(bg->ChangeMenuBg(MenuPage::PromoAndShare));
  float lowest = 1;
  // Twelve frames outlast the ten or eleven of a change, so the lowest point and the final one are
  // both seen.
  for (int i = 0; i < 12; ++i) {
    host.Step();
    lowest = std::min(lowest, band().anchorMin().y);
  }
  EXPECT_NEAR(lowest, 0.1f, 1e-4f);  // never below the promo page's edge
  EXPECT_NEAR(band().anchorMin().y, 0.1f, 1e-4f);
}

TEST_F(BgAnimatorTest, ADurationChangedMidwayDoesNotStretchARunningChange) {
  Run(bg->IntroAnimation());
  eng::RoutineHandle handle = bg->StartRoutine(bg->ChangeMenuBg(MenuPage::PromoAndShare));
  host.Step();
  // The routine must keep the duration it started with. Ten seconds would take 200 frames, far
  // beyond the limit below.
  bg->Duration = 10;
  // Starts at one to count the step taken before the change.
  int frames = 1;
  while (handle.isRunning() && frames < 100) {
    host.Step();
    ++frames;
  }
  EXPECT_LE(frames, 11);
}

}  // namespace
