// The lobby left alone: once its chat has settled, the background pulse and
// the show clock are all that move, and they must cost little. The display
// draws a frame anew only when its picture changed, and then only the part
// that changed.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/data/player_data_manager.h"
#include "engine/base/screen.h"
#include "engine/render/display.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "login_fixture.h"
#include "screens/lobby_state.h"
#include "screens/lobby_bg_glow.h"

namespace {

using P = PlayerDataManager;

class LobbyIdleTest : public screentest::LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    eng::Screen::SetSize(540, 960);
    eng::UiSystem::Install(host->world());
    eng::Display::Install(host->world());
    eng::UiRenderer::Install(host->world());
  }
  void TearDown() override {
    eng::UiRenderer::Uninstall();
    eng::Display::Uninstall();
    LoginScreensTest::TearDown();
  }
  LobbyState* Open() {
    eng::Scene* scene = host->world().LoadFirstScene("Lobby");
    if (scene == nullptr) return nullptr;
    LobbyState* lobby = scene->root(0)->GetComponent<LobbyState>();
    lobby->InitState(std::make_shared<BoxedConfig<LobbyType>>(LobbyType::MainEvent));
    return lobby;
  }
};

TEST_F(LobbyIdleTest, AnIdleLobbyRedrawsOnlyWhenAGlowVisiblyChanges) {
  // The show has started: the last two lines come at once, then nothing but
  // the background pulse moves.
  P::sShowStartTime = eng::DateTime::UtcNow().AddSeconds(-5).ToIso8601();
  const eng::Ref<LobbyState> lobby = Open();
  ASSERT_TRUE(lobby);
  host->RunFor(4);
  ASSERT_EQ(lobby->chatMessages().size(), 2u);
  const std::uint64_t before = eng::Display::frameSerial();
  constexpr int kFrames = 600;  // ten seconds, more than one breath of every glow
  for (int i = 0; i < kFrames; ++i) host->Step();
  const std::uint64_t drawn = eng::Display::frameSerial() - before;
  EXPECT_GT(drawn, 0u) << "the background still pulses";
  EXPECT_LT(drawn, static_cast<std::uint64_t>(kFrames / 2)) << "frames that look the same are not drawn again";
}

TEST(LobbyBgGlowTest, DrawsItsAlphaInWholeSteps) {
  struct Case {
    float alpha, step, drawn;
  };
  const Case kCases[] = {{0.26f, 0.25f, 0.25f}, {0.37f, 0.25f, 0.25f}, {0.38f, 0.25f, 0.5f},
                         {0.01f, 0.25f, 0.0f},  {1.0f, 0.25f, 1.0f},   {0.123f, 0.0f, 0.123f}};
  for (const Case& c : kCases) EXPECT_FLOAT_EQ(LobbyBgGlow::DrawnAlpha(c.alpha, c.step), c.drawn) << c.alpha;
}

}  // namespace
