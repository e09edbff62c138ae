// The UI drawn into pixels: camera background, images (rotated too), group
// alpha, the dissolve, labels, and off-screen renders of a sub-tree.
#include <gtest/gtest.h>

#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::Color;
using eng::Rgba8;
using eng::Vec2;

// A 100 x 200 screen showing a 1080 x 1920 canvas through a camera, so one
// screen pixel is 10.8 canvas units; images are placed from the canvas centre.
struct UiScene : ::testing::Test {
  eng::TestHost host;
  eng::Camera* camera = nullptr;
  eng::Canvas* canvas = nullptr;
  // The target has the same size as the screen set in SetUp, so pixel coordinates in the tests are
  // screen pixels.
  std::unique_ptr<eng::RenderTarget> target = eng::RenderTarget::Create(100, 200);

  void SetUp() override {
    eng::Screen::SetSize(100, 200);
    eng::UiSystem::Install(host.world());
    eng::GameObject* cam = host.CreateObject("Main Camera");
    camera = cam->AddComponent<eng::Camera>();
    // The blue background marks every place where no UI was drawn; the tests compare with it to
    // show that something is absent.
    camera->backgroundColor = Color{0, 0, 1, 1};
    eng::GameObject* c = host.CreateObject("Canvas");
    canvas = c->AddComponent<eng::Canvas>();
    canvas->worldCamera = camera;
  }
  // The screen size is global and outlives the fixture, so the small size must not leak into tests
  // that run later in the same process.
  void TearDown() override { eng::Screen::SetSize(1080, 1920); }

  eng::Image* AddImage(const char* name, Vec2 centre, Vec2 size, Color color, eng::GameObject* parent = nullptr) {
    // Without a parent the image goes straight under the canvas. Passing one puts it below a
    // group, and the position then counts from that parent.
    eng::GameObject* o = host.CreateObject(name, parent ? parent : &canvas->gameObject());
    o->rectTransform().SetAnchoredPosition(centre);
    o->rectTransform().SetSizeDelta(size);
    auto* image = o->AddComponent<eng::Image>();
    image->color = color;
    return image;
  }
  Rgba8 At(int x, int y) {
    // Each call steps a frame and redraws everything, so changes made just before it are visible.
    // Tests that scan many pixels draw once and read the texture directly instead.
    host.Step();  // layout places the canvas
    eng::UiRenderer::DrawScreen(*target);
    return target->texture()->GetPixel(x, y);
  }
};

bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
  // Alpha is not compared, so a check that depends on it has to read the pixel's alpha itself.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(UiScene, CameraBackgroundAndAnImageAtItsPlace) {
  // 216 x 216 canvas units = 20 x 20 pixels, centred 216 units right of centre.
  AddImage("red", Vec2{216, 0}, Vec2{216, 216}, Color{1, 0, 0, 1});
  EXPECT_TRUE(Near(At(5, 5), Rgba8{0, 0, 255, 255}));
  // The image centre is at 50 + 216 / 10.8 = 70 and its width is 20 pixels, so it spans x from 60
  // to 80. The samples at 61, 58 and 85 stay a little off the edges, where rounding could go
  // either way.
  EXPECT_TRUE(Near(At(70, 100), Rgba8{255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(61, 100), Rgba8{255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(58, 100), Rgba8{0, 0, 255, 255}));
  EXPECT_TRUE(Near(At(85, 100), Rgba8{0, 0, 255, 255}));
}

TEST_F(UiScene, AnImageWithoutASpriteFillsWithItsColourAsGiven) {
  AddImage("grey", Vec2{0, 0}, Vec2{216, 216}, Color{0.5f, 0.25f, 0.75f, 1});
  // The components scale straight to bytes: 0.5 * 255 = 127.5, 0.25 * 255 = 63.75 and 0.75 * 255 =
  // 191.25. A gamma conversion on the way would push them outside the tolerance of 2.
  const Rgba8 p = At(50, 100);
  EXPECT_TRUE(Near(p, Rgba8{128, 64, 191, 255}, 2)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
}

TEST_F(UiScene, RotatedImageCoversItsTurnedShape) {
  // A long thin bar turned by 90 degrees stands upright.
  eng::Image* bar = AddImage("bar", Vec2{0, 0}, Vec2{864, 108}, Color{0, 1, 0, 1});
  // The bar is 80 by 10 pixels. Lying flat it would cover x from 10 to 90 and y from 95 to 105;
  // upright it covers x from 45 to 55 and y from 60 to 140. Each sample below is covered in just
  // one of the two positions.
  bar->rectTransform().SetLocalEulerAngles(eng::Vec3{0, 0, 90});
  EXPECT_TRUE(Near(At(50, 65), Rgba8{0, 255, 0, 255})) << "above the centre";
  EXPECT_TRUE(Near(At(80, 100), Rgba8{0, 0, 255, 255})) << "no longer to the side";
}

TEST_F(UiScene, GroupAlphaBlendsAndFullDissolveHides) {
  eng::GameObject* panel = host.CreateObject("panel", &canvas->gameObject());
  panel->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  AddImage("white", Vec2{0, 0}, Vec2{216, 216}, Color{1, 1, 1, 1}, panel);
  eng::Image* gone = AddImage("gone", Vec2{-324, 0}, Vec2{216, 216}, Color{1, 0, 0, 1});
  // The image is centred 324 / 10.8 = 30 pixels left of the middle, at x = 20. The sample there
  // would be red if any of it remained.
  gone->dissolve = 1;
  const Rgba8 mixed = At(50, 100);
  // Half white over blue gives 0.5 * 255, about 128, in red and green, while blue stays at 255
  // because both layers have it in full.
  EXPECT_TRUE(Near(mixed, Rgba8{128, 128, 255, 255}, 4)) << int(mixed.r) << "," << int(mixed.g) << "," << int(mixed.b);
  const Rgba8 hidden = At(20, 100);
  EXPECT_TRUE(Near(hidden, Rgba8{0, 0, 255, 255})) << int(hidden.r) << "," << int(hidden.g) << "," << int(hidden.b);
}

TEST_F(UiScene, LabelPaintsItsGlyphsInsideItsBox) {
  eng::GameObject* o = host.CreateObject("label", &canvas->gameObject());
  o->rectTransform().SetSizeDelta(Vec2{1080, 400});
  auto* label = o->AddComponent<eng::TextLabel>();
  label->text = "WWWW";
  label->fontSize = 300;
  label->color = Color{1, 1, 0, 1};
  label->alignment = eng::TextAnchor::MiddleCenter;
  host.Step();
  eng::UiRenderer::DrawScreen(*target);
  int yellow = 0;
  for (int y = 80; y < 120; ++y) {
    for (int x = 0; x < 100; ++x) {
      const Rgba8 p = target->texture()->GetPixel(x, y);
      // Only nearly pure yellow counts. Soft glyph edges mix with the blue behind them and fail
      // the test, so the total is compared with a low bound, not an exact number.
      if (p.r > 200 && p.g > 200 && p.b < 60) ++yellow;
    }
  }
  EXPECT_GT(yellow, 50);
  EXPECT_TRUE(Near(target->texture()->GetPixel(50, 10), Rgba8{0, 0, 255, 255})) << "nothing outside the box";
}

TEST_F(UiScene, ScreenWithoutTextKeepsEverythingElseAndListsTheTextWhereItLands) {
  // The red band fills the same box as the label, about 37 pixels high from y = 81.5 to 118.5. The
  // scanned rows 85 to 114 lie inside it, so a glyph drawn there would show up as green in the
  // red.
  AddImage("band", Vec2{0, 0}, Vec2{1080, 400}, Color{1, 0, 0, 1});
  eng::GameObject* o = host.CreateObject("label", &canvas->gameObject());
  o->rectTransform().SetSizeDelta(Vec2{1080, 400});
  o->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  auto* label = o->AddComponent<eng::TextLabel>();
  label->text = "WWWW";
  label->fontSize = 300;
  label->color = Color{1, 1, 0, 1};
  label->alignment = eng::TextAnchor::MiddleCenter;
  host.Step();
  const auto text = eng::UiRenderer::DrawScreenWithoutText(*target);
  for (int y = 85; y < 115; ++y) {
    for (int x = 0; x < 100; ++x) {
      // An assert stops at the first wrong pixel, where an expect could report up to 3000 of them.
      ASSERT_TRUE(Near(target->texture()->GetPixel(x, y), Rgba8{255, 0, 0, 255})) << x << "," << y << ": no glyph drawn";
    }
  }
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].label, label);
  ASSERT_NE(text[0].picture, nullptr);
  // The group's alpha is handed over beside the picture and not baked into it: the glyph pixels
  // counted below still have alpha above 128. Whoever draws the picture has to apply this value.
  EXPECT_NEAR(text[0].alpha, 0.5f, 0.01f);
  // The glyphs land around the middle of the label's box, as they are drawn.
  const eng::Quad& q = text[0].quad;
  // Corners 0 and 2 are opposite each other, so their average is the quad's centre, expected near
  // (50, 100). The two comparisons after it also fix which corner has the smaller coordinates.
  EXPECT_NEAR((q.corners[0].x + q.corners[2].x) / 2, 50, 3);
  EXPECT_NEAR((q.corners[0].y + q.corners[2].y) / 2, 100, 3);
  EXPECT_LT(q.corners[0].x, q.corners[2].x);
  EXPECT_LT(q.corners[0].y, q.corners[2].y);
  int yellow = 0;
  for (int y = 0; y < text[0].source.h; ++y) {
    for (int x = 0; x < text[0].source.w; ++x) {
      // The glyphs occupy the source rectangle of the picture, so its x and y must be added to
      // every read.
      const Rgba8 p = text[0].picture->GetPixel(text[0].source.x + x, text[0].source.y + y);
      if (p.a > 128 && p.r > 200 && p.g > 200 && p.b < 60) ++yellow;
    }
  }
  EXPECT_GT(yellow, 100) << "the picture holds the glyphs in the label's colour";
  eng::UiRenderer::DrawScreen(*target);
  int blended = 0;
  for (int y = 85; y < 115; ++y) {
    for (int x = 0; x < 100; ++x) {
      // The band alone has no green. Yellow at half alpha adds about 128, well over the limit of
      // 60.
      if (target->texture()->GetPixel(x, y).g > 60) ++blended;
    }
  }
  EXPECT_GT(blended, 50) << "an ordinary frame draws the text again";
}

TEST_F(UiScene, SubtreeRendersAloneOnTransparency) {
  eng::Image* shown = AddImage("shown", Vec2{0, 0}, Vec2{216, 216}, Color{1, 0, 0, 1});
  AddImage("other", Vec2{324, 0}, Vec2{216, 216}, Color{0, 1, 0, 1});
  host.Step();
  eng::SharedTexture tex = eng::UiRenderer::RenderSubtree(shown->gameObject(), camera, 100, 200);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->GetPixel(50, 100).r, 255);
  // The sibling's centre is at 50 + 324 / 10.8 = 80, so this pixel would be opaque green if it had
  // been drawn. Alpha 0 here and in the corner also shows that the camera's blue is left out.
  EXPECT_EQ(tex->GetPixel(80, 100).a, 0) << "the sibling is not part of the render";
  EXPECT_EQ(tex->GetPixel(5, 5).a, 0);
}

}  // namespace

namespace {

TEST_F(UiScene, CameraWithATargetTextureDrawsThereInsteadOfTheScreen) {
  auto texture = std::shared_ptr<eng::Texture>(eng::Texture::Create(50, 100));
  camera->SetTargetTexture(texture, 50, 100);
  AddImage("red", Vec2{0, 0}, Vec2{216, 216}, Color{1, 0, 0, 1});
  // The returned pixel is ignored; the call is made for the step and the draw. The red image then
  // sits in the middle of the 50 x 100 texture, at (25, 50).
  At(0, 0);
  EXPECT_EQ(texture->GetPixel(25, 50).r, 255);
  EXPECT_EQ(texture->GetPixel(2, 2).b, 255) << "the camera's background";
  // The only camera now draws elsewhere, so the screen target comes out black and not in the
  // camera's blue.
  EXPECT_TRUE(Near(target->texture()->GetPixel(50, 100), Rgba8{0, 0, 0, 255})) << "the screen has no camera now";
}

}  // namespace
