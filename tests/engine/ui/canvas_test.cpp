// A scaled canvas seen through a camera: its root rect, its scale factor and
// screen points through its rotated children.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/screen.h"
#include "engine/scene/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/test_host.h"
#include "engine/ui/canvas.h"
#include "support/expect_near.h"

using eng::Camera;
using eng::Canvas;
using eng::GameObject;
using eng::RectTransform;
using eng::RectTransformUtility;
using eng::TestHost;
using eng::Vec2;
using eng::Vec3;
using test::ExpectNear;

namespace {

class CanvasThroughCamera : public testing::Test {
 protected:
  void SetUp() override {
    // Must come before UpdatePlacement, which works out the scale factor from the screen size.
    eng::Screen::SetSize(540, 960);
    GameObject* camObject = host.CreateObject("camera");
    // The camera stands away from the origin, so a canvas placed without regard to it would fail
    // the corner checks.
    camObject->rectTransform().SetLocalPosition({3, -2, -10});
    camera = camObject->AddComponent<Camera>();
    GameObject* canvasObject = host.CreateObject("canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvas->worldCamera = camera;
    canvas->UpdatePlacement();
  }
  // The screen size is static and outlives the fixture, so it is put back for the tests that
  // follow.
  void TearDown() override { eng::Screen::SetSize(1080, 1920); }

  TestHost host;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(CanvasThroughCamera, RootRectCoversTheScreenInReferenceUnits) {
  // Half the reference resolution on each side: the canvas stays 1080 x 1920
  // units, each half a pixel.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->gameObject().rectTransform().rect().size(), Vec2(1080, 1920));
  const auto corners = canvas->gameObject().rectTransform().GetWorldCorners();
  // Corner 0 lands on the screen's origin and corner 2 on the opposite corner. Both have the same
  // depth of 100, so the canvas squarely faces the camera.
  ExpectNear(camera->WorldToScreenPoint(corners[0]), {0, 0, 100});
  ExpectNear(camera->WorldToScreenPoint(corners[2]), {540, 960, 100});
}

// A match of 0 follows the width and 1 the height; values between blend the two ratios as powers,
// not as an average. For 2160 x 1920 the ratios are 2 and 1, so 0.5 gives the square root of 2,
// not 1.5.
TEST_F(CanvasThroughCamera, ScaleMatchesWidthOrHeightByFactor) {
  struct Case {
    int width, height;
    float match, scale;
  };
  const Case kCases[] = {
      {1080, 1920, 0, 1}, {2160, 1920, 0, 2}, {2160, 1920, 1, 1}, {2160, 1920, 0.5f, std::sqrt(2.0f)},
  };
  for (const Case& c : kCases) {
    eng::Screen::SetSize(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    // The new size and match take effect only through this call, as no frame is stepped here.
    canvas->UpdatePlacement();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << c.width << "x" << c.height << " match " << c.match;
    EXPECT_NEAR(canvas->gameObject().rectTransform().rect().width * c.scale, c.width, 1e-2);
  }
}

TEST_F(CanvasThroughCamera, ScreenPointsRoundTripThroughRotatedChildren) {
  GameObject* panel = canvas->gameObject().CreateChild("panel");
  RectTransform& rt = panel->rectTransform();
  rt.SetSizeDelta({300, 200});
  rt.SetAnchoredPosition({-120, 400});
  rt.SetLocalEulerAngles({0, 0, 30});
  rt.SetLocalScale({1.5f, 0.5f, 1});
  // The panel is 300 x 200 around its pivot, so x runs from -150 to 150 and y from -100 to 100.
  // The second point lies just inside a corner, and the third exactly on one, which must still
  // count as contained.
  const Vec2 kLocalPoints[] = {{0, 0}, {149, 99}, {-150, -100}, {37.5f, -12.25f}};
  for (Vec2 local : kLocalPoints) {
    const Vec2 screen = RectTransformUtility::WorldToScreenPoint(camera, rt.TransformPoint(Vec3(local, 0)));
    Vec2 back;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, camera, back));
    EXPECT_NEAR(back.x, local.x, 1e-2);
    EXPECT_NEAR(back.y, local.y, 1e-2);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, screen, camera));
  }
  // One unit past the right edge at 150. With a panel scale of 1.5 and a canvas scale of 0.5 that
  // is only 0.75 of a pixel, so rounding screen points to whole pixels could lose the difference.
  const Vec2 outside = RectTransformUtility::WorldToScreenPoint(camera, rt.TransformPoint({151, 0, 0}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, outside, camera));
}

}  // namespace
