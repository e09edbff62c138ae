// The loading overlay: one at a time, its fades, its time-out and its end.
#include "core/app/loading_screen.h"

#include "core_fixture.h"

namespace {

using coretest::CoreTest;

class LoadingScreenTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    LoadingScreen::RegisterTemplate();
    parent = host->CreateObject("canvas");
    host->SetFrameTime(0.05);
  }
  float alpha() const { return LoadingScreen::sActiveLoadingScreen->LoadingScreenCanvas->alpha; }
  eng::GameObject* parent = nullptr;
};

TEST_F(LoadingScreenTest, OneOverlayAtATimeWithItsFirstTimeOut) {
  int first = 0, second = 0;
  LoadingScreen* overlay = LoadingScreen::CreateNewLoadingScreen(parent, [&] { ++first; }, true, 15);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->gameObject().name(), "temp_loading_screen");
  EXPECT_EQ(overlay->gameObject().parent(), parent);
  EXPECT_EQ(LoadingScreen::CreateNewLoadingScreen(parent, [&] { ++second; }, true, 1), overlay);
  EXPECT_TRUE(log().Contains("[LoadingScreen] Loading Screen was already active returning active loading screen"));

  host->RunFor(0.5);  // the fade-in
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_TRUE(overlay->isActive());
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
  host->Steps(4);  // 0.2 s of the 0.5 s fade-in
  EXPECT_GT(alpha(), 0.0f);
  EXPECT_LT(alpha(), 1.0f);
  EXPECT_TRUE(LoadingScreen::StopLoadingScreen());
  // Created again while fading out: the same overlay, still on its way out.
  LoadingScreen* again = LoadingScreen::CreateNewLoadingScreen(parent, nullptr, true, -1);
  EXPECT_EQ(again->state(), LoadingScreenState::Out);
  host->Steps(3);
  EXPECT_TRUE(LoadingScreen::sActiveLoadingScreen);
  host->Steps(2);
  EXPECT_FALSE(LoadingScreen::sActiveLoadingScreen) << "gone after about as long as it faded in";
  EXPECT_TRUE(log().Contains("[LoadingScreen] Destroyed active loading screen"));
  host->Step();
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_FALSE(LoadingScreen::StopLoadingScreen());
}

TEST_F(LoadingScreenTest, NotStartedStaysInvisibleAndGoesWithItsParent) {
  LoadingScreen* overlay = LoadingScreen::CreateNewLoadingScreen(parent, nullptr, false, 5);
  host->RunFor(1);
  EXPECT_EQ(overlay->state(), LoadingScreenState::Idle);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  overlay->StartLoadingScreen();
  host->RunFor(0.6);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  eng::Destroy(parent);
  host->Step();
  EXPECT_FALSE(LoadingScreen::sActiveLoadingScreen);
  LoadingScreen::EndLoadingScreen();
  EXPECT_TRUE(log().Contains("[LoadingScreen] Tried to Destroy empty loading screen"));
  // A new one can be made after the old one went with its parent.
  EXPECT_NE(LoadingScreen::CreateNewLoadingScreen(host->CreateObject("other"), nullptr, true, -1), nullptr);
}

}  // namespace
