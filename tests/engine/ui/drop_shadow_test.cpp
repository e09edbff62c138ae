// Drop shadows: painted under their caster and a little below it, gone with
// a hidden caster, faded with its own group, following it when it moves, and
// rasterised once while nothing changes.
#include <gtest/gtest.h>

#include "engine/base/screen.h"
#include "engine/scene/camera.h"
#include "engine/scene/test_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/drop_shadow.h"
#include "engine/ui/shape.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::Color;
using eng::Vec2;

// A 108 x 192 screen showing the 1080 x 1920 canvas: ten canvas units a
// pixel, the canvas centre at pixel (54, 96), on a white backdrop.
struct ShadowScene : ::testing::Test {
  eng::TestHost host;
  eng::Canvas* canvas = nullptr;
  eng::Shape* card = nullptr;
  eng::DropShadow* shadow = nullptr;
  std::unique_ptr<eng::RenderTarget> target = eng::RenderTarget::Create(108, 192);

  void SetUp() override {
    eng::Screen::SetSize(108, 192);
    eng::UiSystem::Install(host.world());
    auto* camera = host.CreateObject("Main Camera")->AddComponent<eng::Camera>();
    camera->backgroundColor = Color{1, 1, 1, 1};
    canvas = host.CreateObject("Canvas")->AddComponent<eng::Canvas>();
    canvas->worldCamera = camera;
    eng::GameObject* o = host.CreateObject("Card", &canvas->gameObject());
    o->rectTransform().SetSizeDelta({400, 400});
    card = o->AddComponent<eng::Shape>();
    card->style.radius = 40;
    shadow = eng::DropShadow::Add(*o, 40, 60, 100, Color{0, 0, 0, 0.5f});
  }
  void TearDown() override { eng::Screen::SetSize(1080, 1920); }

  void Draw() {
    host.Step();
    eng::UiRenderer::DrawScreen(*target);
  }
  // How much darker than the white backdrop the pixel is, 0 to 255.
  int Shade(int x, int y) const { return 255 - target->texture()->GetPixel(x, y).r; }
};

TEST_F(ShadowScene, FallsBelowTheCasterUnderItsOwnPicture) {
  ASSERT_NE(shadow, nullptr);
  EXPECT_LT(shadow->gameObject().siblingIndex(), card->gameObject().siblingIndex()) << "painted first";
  EXPECT_FALSE(shadow->raycastTarget);
  Draw();
  EXPECT_EQ(Shade(54, 96), 0) << "the white card covers its shadow";
  // The card ends 20 pixels below the centre; its shadow shows under it.
  EXPECT_GT(Shade(54, 96 + 24), 20);
  EXPECT_EQ(Shade(54, 96 - 34), 0) << "nothing above the card";
  for (int i = 0; i < 5; ++i) Draw();
  EXPECT_EQ(shadow->rasterCount(), 1);
}

TEST_F(ShadowScene, GoesWithAHiddenOrFadedCasterAndFollowsAMovedOne) {
  Draw();
  const int full = Shade(54, 96 + 24);
  ASSERT_GT(full, 20);
  card->gameObject().SetActive(false);
  Draw();
  EXPECT_EQ(Shade(54, 96 + 24), 0) << "a hidden card casts no shadow";
  card->gameObject().SetActive(true);
  card->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  Draw();
  EXPECT_NEAR(Shade(54, 96 + 24), full / 2, 4) << "fades with the card's own group";
  card->gameObject().GetComponent<eng::CanvasGroup>()->alpha = 1;
  card->rectTransform().SetAnchoredPosition({0, 300});  // 30 pixels up
  Draw();
  Draw();
  EXPECT_EQ(Shade(54, 96 + 24), 0);
  EXPECT_GT(Shade(54, 96 - 30 + 24), 20) << "the shadow moved with the card";
}

}  // namespace
