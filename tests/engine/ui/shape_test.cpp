// Shapes, nine-slices and vector art on a canvas: drawn through the UI
// renderer at their on-screen size, tinted by buttons, and rasterised only
// when their size or look changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/scene/test_host.h"
#include "engine/base/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/shape.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vector_image.h"

namespace {

using eng::Color;
using eng::Rgba8;
using eng::Vec2;

// A 108 x 192 screen showing the 1080 x 1920 canvas: ten canvas units a
// pixel, the canvas centre at pixel (54, 96).
struct ShapeScene : ::testing::Test {
  eng::TestHost host;
  eng::Camera* camera = nullptr;
  eng::Canvas* canvas = nullptr;
  // The scene is drawn into the fixture's own target, which is reused by every Draw of one test.
  std::unique_ptr<eng::RenderTarget> target = eng::RenderTarget::Create(108, 192);

  void SetUp() override {
    eng::Screen::SetSize(108, 192);
    eng::UiSystem::Install(host.world());
    eng::GameObject* cam = host.CreateObject("Main Camera");
    camera = cam->AddComponent<eng::Camera>();
    camera->backgroundColor = Color{0, 0, 0, 1};
    eng::GameObject* c = host.CreateObject("Canvas");
    canvas = c->AddComponent<eng::Canvas>();
    canvas->worldCamera = camera;
  }
  void TearDown() override { eng::Screen::SetSize(1080, 1920); }

  // The centre is given in canvas units from the canvas centre with y upwards, so (0, 600) ends up
  // 60 pixels above row 96, at row 36.
  template <typename T>
  T* Add(const char* name, Vec2 centre, Vec2 size) {
    eng::GameObject* o = host.CreateObject(name, &canvas->gameObject());
    o->rectTransform().SetAnchoredPosition(centre);
    o->rectTransform().SetSizeDelta(size);
    return o->AddComponent<T>();
  }
  void Draw() {
    // The step comes first so that components and transforms take in what the test has just
    // changed; drawing without it could show the scene before the change.
    host.Step();
    eng::UiRenderer::DrawScreen(*target);
  }
  Rgba8 At(int x, int y) const { return target->texture()->GetPixel(x, y); }
};

TEST_F(ShapeScene, RoundedShapeIsDrawnAtItsScreenSizeAndCachedUntilItChanges) {
  auto* shape = Add<eng::Shape>("Card", Vec2{0, 0}, Vec2{600, 400});
  shape->style.color = {255, 255, 255, 255};
  shape->style.radius = 100;  // canvas units: 10 pixels
  Draw();
  ASSERT_NE(shape->cachedTexture(), nullptr);
  // 600 by 400 units at ten a pixel. The raster has the size seen on screen, so it is drawn
  // without stretching.
  EXPECT_EQ(shape->cachedTexture()->width(), 60);
  EXPECT_EQ(shape->cachedTexture()->height(), 40);
  EXPECT_EQ(At(54, 96), (Rgba8{255, 255, 255, 255}));
  // The card covers x 24 to 84 and y 76 to 116, and its corner circle is centred at (34, 86) with
  // radius 10. The middle of this pixel is 8.5 away on both axes, about 12 in all, so it lies
  // outside the curve.
  EXPECT_EQ(At(25, 77), (Rgba8{0, 0, 0, 255}));   // the corner is cut off
  EXPECT_EQ(At(54, 77), (Rgba8{255, 255, 255, 255}));  // the top edge is straight
  for (int i = 0; i < 5; ++i) Draw();
  // Six draws and one raster: size and style were the same each time, so the cached texture was
  // used again.
  EXPECT_EQ(shape->rasterCount(), 1);
  shape->rectTransform().SetSizeDelta(Vec2{700, 400});
  Draw();
  EXPECT_EQ(shape->rasterCount(), 2);
  shape->style.color = {255, 0, 0, 255};
  Draw();
  EXPECT_EQ(shape->rasterCount(), 3);
  EXPECT_EQ(At(54, 96), (Rgba8{255, 0, 0, 255}));
}

TEST_F(ShapeScene, ColourTintAndGroupAlphaApplyWithoutRasterisingAgain) {
  auto* shape = Add<eng::Shape>("Button", Vec2{0, 0}, Vec2{600, 400});
  shape->style.color = {200, 200, 200, 255};
  Draw();
  // The tint multiplies the style colour, 200 times 0.5 giving 100, and the group alpha then
  // halves that over black to 50. Both are applied when the cached texture is drawn, so the raster
  // count stays at 1. The tolerance of 2 allows for rounding.
  shape->tint = Color{0.5f, 0.5f, 0.5f, 1};  // as a pressed button
  Draw();
  EXPECT_NEAR(At(54, 96).r, 100, 2);
  shape->gameObject().AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  Draw();
  EXPECT_NEAR(At(54, 96).r, 50, 2);
  EXPECT_EQ(shape->rasterCount(), 1);
}

TEST_F(ShapeScene, NineSliceKeepsCornersAtTheirSize) {
  auto source = std::shared_ptr<eng::Texture>(eng::Texture::Create(3, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) source->SetPixel(x, y, (x == 1 && y == 1) ? Rgba8{0, 255, 0, 255} : Rgba8{255, 0, 0, 255});
  // Only the middle texel is green. Were the picture simply stretched over 80 pixels, the red edge
  // would be almost 27 wide and pixel 20 would be red; with slices it ends at 19.
  auto* panel = Add<eng::NineSliceImage>("Panel", Vec2{0, 0}, Vec2{800, 1000});
  panel->texture = source;
  panel->border = {1, 1, 1, 1};
  panel->borderScale = 50;  // canvas units a texel: 5 pixels
  Draw();
  // The panel spans pixels 14..94 x 46..146; the red frame is 5 pixels wide.
  EXPECT_EQ(At(16, 96), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(At(20, 96), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(At(91, 96), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(At(54, 48), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(At(54, 52), (Rgba8{0, 255, 0, 255}));
}

TEST_F(ShapeScene, VectorArtIsReadOnFirstPaintAndSharedBetweenImages) {
  const std::string folder = ::testing::TempDir() + "shape_test_art";
  std::filesystem::create_directories(folder + "/Art");
  std::ofstream(folder + "/Art/dot.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10' fill='#00ff00'/></svg>";
  eng::Resources::SetRootFolderForTests(folder);
  eng::VectorArt::ClearCache();
  // The counters belong to the class and include work done by earlier tests, so only the
  // difference from here on is checked.
  const int parsed = eng::VectorArt::parseCount();
  const int rastered = eng::VectorArt::rasterCount();
  auto* a = Add<eng::VectorImage>("HeartA", Vec2{-200, 0}, Vec2{200, 200});
  auto* b = Add<eng::VectorImage>("HeartB", Vec2{200, 0}, Vec2{200, 200});
  // Same path and same size, so both images share one parse and one raster, down to the same
  // texture pointer.
  a->path = b->path = "Art/dot.svg";
  host.Step();
  EXPECT_EQ(eng::VectorArt::parseCount(), parsed);  // building the scene reads no art
  Draw();
  Draw();
  EXPECT_EQ(eng::VectorArt::parseCount(), parsed + 1);
  EXPECT_EQ(eng::VectorArt::rasterCount(), rastered + 1);
  EXPECT_EQ(a->cachedTexture(), b->cachedTexture());
  EXPECT_EQ(At(34, 96), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(At(74, 96), (Rgba8{0, 255, 0, 255}));
  // A missing file draws nothing and is read once.
  auto* missing = Add<eng::VectorImage>("Missing", Vec2{0, 600}, Vec2{200, 200});
  missing->path = "Art/none.svg";
  Draw();
  Draw();
  // One more than before even after two draws: the failed read counts once and is remembered, so a
  // missing file is not looked for on every frame.
  EXPECT_EQ(eng::VectorArt::parseCount(), parsed + 2);
  EXPECT_EQ(At(54, 36), (Rgba8{0, 0, 0, 255}));
  eng::Resources::SetRootFolderForTests("");
  // The cache outlives the test, so art from the temporary folder is dropped here before another
  // test can meet it.
  eng::VectorArt::ClearCache();
}

TEST_F(ShapeScene, LabelSpritesShowTheirArtInsteadOfASquare) {
  const std::string folder = ::testing::TempDir() + "shape_test_sprite_art";
  std::filesystem::create_directories(folder + "/Art");
  std::ofstream(folder + "/Art/green.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10' fill='#00ff00'/></svg>";
  eng::Resources::SetRootFolderForTests(folder);
  eng::VectorArt::ClearCache();
  auto* label = Add<eng::TextLabel>("Cookies", Vec2{0, 0}, Vec2{800, 800});
  label->text = "<sprite index= 0>";
  // 400 units make the sprite a square of 40 pixels centred on the canvas, so pixel (54, 96) lies
  // well inside it.
  label->fontSize = 400;
  label->alignment = eng::TextAnchor::MiddleCenter;
  label->color = Color{1, 0, 0, 1};
  Draw();
  EXPECT_EQ(At(54, 96), (Rgba8{255, 0, 0, 255})) << "without art the sprite is a square in the text colour";
  // The sprite index picks the entry, so index 0 takes the first path. The label's red must not
  // tint the art, which is why pure green is expected.
  label->spriteArt = {"Art/green.svg"};
  Draw();
  EXPECT_EQ(At(54, 96), (Rgba8{0, 255, 0, 255})) << "the art is drawn in the sprite's place";
  // Read after the art has been drawn once, so its first raster is already counted and the three
  // draws below may add none.
  const int rastered = eng::VectorArt::rasterCount();
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(eng::VectorArt::rasterCount(), rastered) << "a still label rasterises its art once";
  eng::Resources::SetRootFolderForTests("");
  eng::VectorArt::ClearCache();
}

}  // namespace
