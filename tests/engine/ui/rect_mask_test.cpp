// A masked sub-tree draws only inside its object's rectangle, nested masks
// only where both allow, and replay leaves the target's clip as it was.
#include <gtest/gtest.h>

#include "engine/base/screen.h"
#include "engine/render/draw_list.h"
#include "engine/scene/test_host.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::GameObject;

// Screen size is global, so SetUp picks 100 by 100 to make positions and sizes read as pixels, and
// TearDown puts back 1080 by 1920 for the tests that follow.
struct Masked : ::testing::Test {
  eng::TestHost host;
  void SetUp() override {
    eng::Screen::SetSize(100, 100);  // one unit a pixel
    eng::UiSystem::Install(host.world());
  }
  void TearDown() override { eng::Screen::SetSize(1080, 1920); }
  // A rectangle of `size` centred at (x, y) from its parent's pivot.
  GameObject* Box(GameObject* parent, float x, float y, eng::Vec2 size, eng::Color colour = {}) {
    GameObject* o = parent ? parent->CreateChild("box") : host.CreateObject("box");
    o->rectTransform().SetSizeDelta(size);
    o->rectTransform().SetLocalPosition(eng::Vec3(x, y, 0));
    // Without a colour that has some alpha the box gets no Image: it is a bare rectangle that can
    // carry a mask and paints nothing itself.
    if (colour.a > 0) o->AddComponent<eng::Image>()->color = colour;
    return o;
  }
};

TEST_F(Masked, ChildrenDrawOnlyInsideTheMaskAndNestedMasksBoth) {
  // Centred at 50 with size 40, the field covers 30 to 70 on both axes, so the beam, 100 tall,
  // loses everything above 30 and below 70.
  GameObject* field = Box(nullptr, 50, 50, {40, 40});
  field->AddComponent<eng::RectMask>();
  Box(field, 0, 0, {10, 100}, eng::Color{1, 0, 0, 1});  // a tall beam through the field
  // The inner mask covers x 55 to 75 and the bar x 35 to 95. With the field ending at 70, only x
  // 55 to 70 of the bar is left.
  GameObject* inner = Box(field, 15, 0, {20, 20});
  inner->AddComponent<eng::RectMask>();
  Box(inner, 0, 0, {60, 6}, eng::Color{0, 1, 0, 1});  // a wide bar, masked twice
  host.Step();
  eng::SharedTexture picture = eng::UiRenderer::RenderSubtree(*field, nullptr, 100, 100);
  ASSERT_TRUE(picture);
  EXPECT_GT(picture->GetPixel(50, 50).a, 200) << "inside the field the beam shows";
  EXPECT_GT(picture->GetPixel(50, 32).a, 200);
  EXPECT_EQ(picture->GetPixel(50, 20).a, 0) << "past the field's edge it is cut";
  EXPECT_EQ(picture->GetPixel(50, 80).a, 0);
  EXPECT_GT(picture->GetPixel(68, 50).g, 200) << "inside both masks the bar shows";
  EXPECT_EQ(picture->GetPixel(76, 50).a, 0) << "outside the inner mask it is cut";
  EXPECT_EQ(picture->GetPixel(30, 50).a, 0) << "inside the field but outside the inner mask it is cut";

  // The beam is a direct child of the field, so this one mask is all that cut it.
  field->GetComponent<eng::RectMask>()->SetEnabled(false);
  eng::SharedTexture open = eng::UiRenderer::RenderSubtree(*field, nullptr, 100, 100);
  EXPECT_GT(open->GetPixel(50, 20).a, 200) << "without the mask the beam runs on";
}

TEST(DrawListClip, ReplayClipsWithinTheTargetsClipAndRestoresIt) {
  auto target = eng::RenderTarget::Create(20, 20);
  target->SetClip(eng::RectI{0, 0, 10, 20});
  eng::DrawList list;
  // Together with the target's clip this leaves x 5 to 10 in the top ten rows. Each zero pixel
  // below lies inside one clip and outside the other, so neither clip can stand in for the other.
  list.PushClip(eng::RectI{5, 0, 15, 10});
  list.FillQuad(eng::QuadFromRect(eng::RectF{0, 0, 20, 20}), eng::Rgba8{255, 255, 255, 255});
  list.PopClip();
  list.Replay(*target);
  EXPECT_EQ(target->texture()->GetPixel(7, 5).a, 255) << "inside both clips";
  EXPECT_EQ(target->texture()->GetPixel(12, 5).a, 0) << "outside the target's own clip";
  EXPECT_EQ(target->texture()->GetPixel(7, 15).a, 0) << "outside the pushed clip";
  EXPECT_EQ(target->clip(), (eng::RectI{0, 0, 10, 20}));

  // The quad and its colour are the same as in the first list, so only a comparison that includes
  // clips can tell the two apart.
  eng::DrawList moved;
  moved.PushClip(eng::RectI{5, 10, 15, 10});
  moved.FillQuad(eng::QuadFromRect(eng::RectF{0, 0, 20, 20}), eng::Rgba8{255, 255, 255, 255});
  moved.PopClip();
  EXPECT_FALSE(moved == list) << "a moved clip is a changed picture";
}

}  // namespace
