// The visual widgets under the test clock: the swing loop and the spin, the
// round masks written to the cache, and the size caps of the chat bubbles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/ui/max_content_sizer.h"
#include "core/ui/radial_mask_generator.h"
#include "core/ui/rotate_ui.h"
#include "core/ui/spin_ui.h"
#include "core_fixture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/render/texture.h"

namespace {

using coretest::CoreTest;

// The same turn (q and -q are one rotation).
::testing::AssertionResult SameTurn(eng::Quat actual, eng::Quat expected) {
  const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
  if (std::fabs(dot) > 0.9999f) return ::testing::AssertionSuccess();
  const eng::Vec3 a = actual.eulerAngles();
  const eng::Vec3 e = expected.eulerAngles();
  return ::testing::AssertionFailure() << "turned (" << a.x << ", " << a.y << ", " << a.z << "), wanted (" << e.x
                                       << ", " << e.y << ", " << e.z << ")";
}

using VisualWidgetsTest = CoreTest;

TEST_F(VisualWidgetsTest, SwingLoopsTwiceASecondAndJumpsBackAfterEachLoop) {
  // The swung element sits in a turned frame: its world turn is what counts.
  eng::GameObject* frame = host->CreateObject("Frame");
  frame->rectTransform().SetLocalRotation(eng::Quat::Euler(0, 0, 30));
  eng::GameObject* needle = host->CreateObject("Needle", frame);
  auto* swing = host->CreateObject("Swing")->AddComponent<RotateUI>();
  swing->Parent = needle;
  swing->LoopDuration = 0.5f;
  swing->StartRot = {0, 0, -40};
  swing->EndRot = {0, 0, 40};

  struct Case {
    float t;
    float degrees;
  };
  // Frames of 0.125 s: four per loop; the fourth shows the end, the fifth starts over.
  const Case kFrames[] = {{0.25f, -20}, {0.5f, 0}, {0.75f, 20}, {0, 40}, {0.25f, -20}, {0.5f, 0},
                          {0.75f, 20},  {0, 40},   {0.25f, -20}};
  for (const Case& c : kFrames) {
    host->Step(0.125);
    SCOPED_TRACE(c.degrees);
    EXPECT_FLOAT_EQ(swing->rotationT(), c.t);
    EXPECT_TRUE(SameTurn(RotateUI::WorldRotation(*needle), eng::Quat::Euler(0, 0, c.degrees)));
  }
  EXPECT_TRUE(SameTurn(frame->rectTransform().localRotation(), eng::Quat::Euler(0, 0, 30))) << "the frame stays";

  // The curve's value is not clamped: a curve to 2 swings past the end.
  swing->RotationCurve = eng::AnimationCurve::Linear(0, 0, 1, 2);
  host->Step(0.125);  // t 0.5 -> f 1
  EXPECT_TRUE(SameTurn(RotateUI::WorldRotation(*needle), eng::Quat::Euler(0, 0, 40)));
  host->Step(0.125);  // t 0.75 -> f 1.5
  EXPECT_TRUE(SameTurn(RotateUI::WorldRotation(*needle), eng::Quat::Euler(0, 0, 80)));
}

TEST_F(VisualWidgetsTest, SpinTurnsAtSixtyDegreesASecondTimesTheSpeed) {
  struct Case {
    const char* name;
    float speed;
    eng::Vec3 direction;
    double seconds;
    eng::Vec3 turned;
  };
  const Case kCases[] = {
      {"defaults for a second", 1, {0, 0, 1}, 1.0, {0, 0, 60}},
      {"twice as fast", 2, {0, 0, 1}, 0.5, {0, 0, 60}},
      {"backwards", 1, {0, 0, -1}, 0.5, {0, 0, -30}},
      {"about x", 1, {1, 0, 0}, 0.75, {45, 0, 0}},
      {"stopped", 0, {0, 0, 1}, 1.0, {0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    eng::GameObject* wheel = host->CreateObject(std::string("Wheel ") + c.name);
    wheel->rectTransform().SetLocalRotation(eng::Quat::Euler(0, 0, 10));
    auto* spin = host->CreateObject(std::string("Spin ") + c.name)->AddComponent<SpinUI>();
    spin->Parent = wheel;
    spin->Speed = c.speed;
    spin->Direction = c.direction;
    const int frames = static_cast<int>(std::lround(c.seconds / 0.05));
    for (int i = 0; i < frames; ++i) host->Step(0.05);
    // About its own axes: the turn comes after the one it had.
    EXPECT_TRUE(SameTurn(wheel->rectTransform().localRotation(), eng::Quat::Euler(0, 0, 10) * eng::Quat::Euler(c.turned)));
    spin->SetEnabled(false);
  }
  auto* orphan = host->CreateObject("NoParent")->AddComponent<SpinUI>();
  (void)orphan;
  host->Step(0.05);  // nothing to turn, nothing breaks
}

TEST_F(VisualWidgetsTest, MasksAreWrittenToTheCacheAndGivenToTheirImages) {
  eng::GameObject* holder = host->CreateObject("Masks");
  auto makeImage = [&](const char* name, float w, float h) {
    eng::GameObject* object = host->CreateObject(name, holder);
    object->rectTransform().SetSizeDelta({w, h});
    return object->AddComponent<eng::Image>();
  };
  eng::Image* round = makeImage("Avatar", 40.7f, 40.2f);  // sizes are truncated
  eng::Image* wide = makeImage("Wide", 60, 20);
  eng::Image* flat = makeImage("Flat", 30, 0);
  eng::Image* gone = makeImage("Gone", 10, 10);
  auto* generator = holder->AddComponent<RadialMaskGenerator>();
  generator->MaskHolder = {round, gone, flat, wide};
  eng::Destroy(&gone->gameObject());
  host->Step();
  generator->GenerateTexture();
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "[RadialMaskGenerator] Flat has no area"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "[RadialMaskGenerator] An image in the list is gone"));

  const std::string cache = eng::DataFolder::TemporaryCachePath();
  // Mask coordinates count y from the bottom, as the texture's own do; the
  // file's rows run from the top.
  struct Pixel {
    int x, y;
    int alpha;  // 0..255, +-1
  };
  struct Case {
    const char* name;
    eng::Image* image;
    int w, h;
    std::vector<Pixel> pixels;
  };
  const Case kCases[] = {
      {"Avatar", round, 40, 40, {{20, 20, 255}, {0, 0, 0}, {0, 20, 0}, {39, 20, 13}, {30, 20, 128}}},
      // The fall-off is measured against the width, also across the short side.
      {"Wide", wide, 60, 20, {{30, 10, 255}, {15, 10, 128}, {0, 10, 0}, {30, 0, 170}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto file = eng::LoadImageFile(cache + "/mask_" + c.name + ".png");
    ASSERT_TRUE(file) << file.error;
    ASSERT_EQ(file.texture->width(), c.w);
    ASSERT_EQ(file.texture->height(), c.h);
    for (const Pixel& p : c.pixels) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      const eng::Rgba8 px = file.texture->GetPixel(p.x, c.h - 1 - p.y);
      EXPECT_NEAR(px.a, p.alpha, 1);
      EXPECT_EQ(px.r, px.a) << "grey as deep as it is opaque";
    }
    ASSERT_TRUE(c.image->sprite);
    EXPECT_EQ(c.image->sprite->rect, eng::Rect(0, 0, static_cast<float>(c.w), static_cast<float>(c.h)));
    ASSERT_TRUE(c.image->sprite->texture);
    EXPECT_EQ(c.image->sprite->texture->width(), c.w);
  }
  EXPECT_FALSE(flat->sprite);
  EXPECT_FALSE(eng::LoadImageFile(cache + "/mask_Flat.png"));

  // A steeper threshold gives a solid core: at a quarter of the width it is full.
  generator->maskThreshold = 4;
  generator->MaskHolder = {round};
  generator->GenerateTexture();
  auto steep = eng::LoadImageFile(cache + "/mask_Avatar.png");
  ASSERT_TRUE(steep);
  EXPECT_EQ(steep.texture->GetPixel(30, 39 - 20).a, 255);
  EXPECT_EQ(steep.texture->GetPixel(25, 39 - 20).a, 255);
  EXPECT_EQ(steep.texture->GetPixel(0, 39 - 0).a, 0);
}

TEST_F(VisualWidgetsTest, SizeCapsOnceAndStaysCappedWhenTheContentShrinks) {
  eng::GameObject* bubble = host->CreateObject("Bubble");
  auto* element = bubble->AddComponent<eng::LayoutElement>();
  auto* sizer = bubble->AddComponent<MaxContentSizer>();
  sizer->UI = bubble;
  sizer->Layout = element;
  sizer->MaxWidth = 600;
  sizer->MaxHeight = 0;  // never capped

  struct Case {
    const char* name;
    float w, h;
    bool maxWidth;
    float preferredWidth;
  };
  const Case kSteps[] = {
      {"small", 300, 100, false, -1},
      {"just under", 599, 200, false, -1},
      {"reaches the cap", 600, 300, true, 600},
      {"shrinks again", 200, 5000, true, 600},
      {"grows past", 900, 9000, true, 600},
  };
  for (const Case& c : kSteps) {
    SCOPED_TRACE(c.name);
    bubble->rectTransform().SetSizeDelta({c.w, c.h});  // the size change tells the sizer
    EXPECT_EQ(sizer->IsMaxWdith(), c.maxWidth);
    EXPECT_FLOAT_EQ(element->preferredWidth, c.preferredWidth);
    EXPECT_FALSE(sizer->IsMaxHeight());
    EXPECT_FLOAT_EQ(element->preferredHeight, -1);
  }
  EXPECT_FALSE(sizer->RefreshSize()) << "nothing left to cap";

  sizer->MaxHeight = 400;
  EXPECT_TRUE(sizer->RefreshSize());
  EXPECT_TRUE(sizer->IsMaxHeight());
  EXPECT_FLOAT_EQ(element->preferredHeight, 400);
  sizer->Layout = eng::Ref<eng::LayoutElement>();
  EXPECT_FALSE(sizer->RefreshSize()) << "no layout element: nothing to fix";
}

}  // namespace
