// Rectangle geometry: anchors and pivots, nested rotated and scaled
// rectangles, and screen points through a camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "support/expect_near.h"

using eng::Camera;
using eng::GameObject;
using eng::Rect;
using eng::RectTransform;
using eng::RectTransformUtility;
using eng::TestHost;
using eng::Vec2;
using eng::Vec3;
using test::ExpectNear;

namespace {

// Checks rectangle layout against numbers worked out by hand, from anchors and offsets up to world
// corners and camera pixels. Tests build a small tree of objects in a TestHost, set layout values
// on a child and read back what is derived from them and from the parent's rectangle. The
// component here counts size notifications, which shows how far a change travels. The camera test
// also depends on the global screen size, so it sets that first.
class SizeWatcher : public eng::Component {
 public:
  int changes = 0;

 protected:
  void OnRectTransformDimensionsChange() override { ++changes; }
};

// Size is the anchor span times the parent's size, plus sizeDelta. The rectangle starts at minus
// pivot times size, and the local position is the pivot's place between the anchors plus
// anchoredPosition. For the off-centre pivot the size is 400 x 200, so the rectangle starts at
// (-0.25 * 400, -0.75 * 200) = (-100, -150) and the position is (-200 + 100, -100 + 150) = (-100,
// 50).
TEST(RectTransform, AnchorsAndPivotGiveRectAndLocalPosition) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;
    Vec2 localPosition;
  };
  // The parent is 400 x 200 with its pivot in the middle, so its rectangle
  // runs from (-200, -100) to (200, 100).
  const Case kCases[] = {
      {"centred point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
       {-50, -25, 100, 50}, {10, 20}},
      {"bottom-left anchor, pivot at the corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 40},
       {0, 0, 30, 40}, {-195, -95}},
      {"top-right anchor, pivot top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50},
       {-50, -50, 50, 50}, {190, 90}},
      {"full stretch with a 20 unit inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40},
       {-180, -80, 360, 160}, {0, 0}},
      {"horizontal stretch at the top, pivot top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 60},
       {-200, -60, 400, 60}, {0, 70}},
      {"stretch with an off-centre pivot", {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0},
       {-100, -150, 400, 200}, {-100, 50}},
  };
  TestHost host;
  GameObject* parent = host.CreateObject("parent");
  parent->rectTransform().SetSizeDelta({400, 200});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    GameObject* child = parent->CreateChild("child");
    RectTransform& rt = child->rectTransform();
    rt.SetAnchorMin(c.anchorMin);
    rt.SetAnchorMax(c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);
    EXPECT_EQ(rt.rect(), c.rect);
    ExpectNear(rt.localPosition(), Vec3(c.localPosition, 0));
    // Setting the derived local position back gives the same anchored position.
    rt.SetLocalPosition(Vec3(c.localPosition, 3));
    EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition);
    // Anchored position has only x and y, so z has to be kept apart from it and survive the
    // conversion.
    EXPECT_FLOAT_EQ(rt.localPosition().z, 3);
  }
}

TEST(RectTransform, OffsetsAndEdgeInsetsMatchTheRect) {
  TestHost host;
  GameObject* parent = host.CreateObject("parent");
  parent->rectTransform().SetSizeDelta({400, 200});
  RectTransform& rt = parent->CreateChild("c")->rectTransform();
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  // The offsets move the corners from their anchors: 400 - 10 - 30 = 360 wide and 200 - 20 - 40 =
  // 140 high.
  EXPECT_EQ(rt.rect().size(), Vec2(360, 140));
  // In the parent's space the rectangle runs from (-190, -80) to (170, 60), and its middle, where
  // the pivot lies, is (-10, -10).
  ExpectNear(rt.localPosition(), Vec3(-10, -10, 0));
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
  // Only the vertical axis is set from the top edge, so the width of 360 must stay.
  EXPECT_EQ(rt.rect().size(), Vec2(360, 50));
  // The rectangle's top sits 15 below the parent's top (100).
  EXPECT_NEAR(rt.localPosition().y + rt.rect().yMax(), 85, 1e-4);
  // The width asked for is the final one, whatever the anchors add. With a horizontal span of 400,
  // sizeDelta.x has to come out as 120 - 400 = -280.
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
  EXPECT_FLOAT_EQ(rt.rect().width, 120);
}

TEST(RectTransform, WorldCornersFollowNestedRotationAndScale) {
  TestHost host;
  GameObject* outer = host.CreateObject("outer");
  outer->rectTransform().SetSizeDelta({200, 200});
  outer->rectTransform().SetLocalPosition({100, 50, 0});
  outer->rectTransform().SetLocalScale({2, 2, 1});
  outer->rectTransform().SetLocalEulerAngles({0, 0, 90});
  GameObject* inner = outer->CreateChild("inner");
  RectTransform& rt = inner->rectTransform();
  rt.SetSizeDelta({20, 10});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({10, 0});
  // Inner local corners (relative to its pivot): (0,0) (0,10) (20,10) (20,0),
  // then +10 in x in outer space, scaled by 2, turned 90 degrees (x -> y,
  // y -> -x) and moved by (100, 50).
  const auto corners = rt.GetWorldCorners();
  // Corners go round from the bottom left by way of the top left, as seen before rotation. The
  // first one goes (0, 0) -> (10, 0) -> (20, 0) -> (0, 20) -> (100, 70), and the third (20, 10) ->
  // (30, 10) -> (60, 20) -> (-20, 60) -> (80, 110).
  ExpectNear(corners[0], {100, 70, 0});
  ExpectNear(corners[1], {80, 70, 0});
  ExpectNear(corners[2], {80, 110, 0});
  ExpectNear(corners[3], {100, 110, 0});
  ExpectNear(rt.InverseTransformPoint(corners[2]), {20, 10, 0});
  ExpectNear(rt.TransformPoint({0, 0, 0}), rt.position());
  // Moving the pivot in world space lands exactly there.
  rt.SetPosition({0, 0, 0});
  // The world position has to be taken back through the parent's move, turn and scale: (0, 0) ->
  // (-100, -50) -> (-50, 100) -> (-25, 50) in the outer object's space.
  ExpectNear(rt.position(), {0, 0, 0});
}

TEST(RectTransform, SizeChangesReachComponentsAndStretchedChildren) {
  TestHost host;
  GameObject* parent = host.CreateObject("parent");
  auto* parentWatch = parent->AddComponent<SizeWatcher>();
  GameObject* stretched = parent->CreateChild("stretched");
  stretched->rectTransform().SetAnchorMin({0, 0});
  stretched->rectTransform().SetAnchorMax({1, 1});
  auto* stretchedWatch = stretched->AddComponent<SizeWatcher>();
  GameObject* fixed = parent->CreateChild("fixed");
  auto* fixedWatch = fixed->AddComponent<SizeWatcher>();
  // Taken as a baseline just before the resize, so that notifications from the setup don't count.
  const int stretchedBefore = stretchedWatch->changes;
  parent->rectTransform().SetSizeDelta({300, 300});
  EXPECT_EQ(parentWatch->changes, 1);
  // The anchors span the whole parent, so its new size changes this child's too, and one resize
  // must give exactly one notification.
  EXPECT_EQ(stretchedWatch->changes, stretchedBefore + 1);
  // This child keeps its default anchors, and its size doesn't depend on the parent's.
  EXPECT_EQ(fixedWatch->changes, 0);
  parent->rectTransform().SetSizeDelta({300, 300});
  EXPECT_EQ(parentWatch->changes, 1) << "the same size is no change";
  parent->rectTransform().SetAnchoredPosition({5, 5});
  EXPECT_EQ(parentWatch->changes, 1) << "moving is no change of size";
}

TEST(RectTransform, ReparentingKeepsLocalValues) {
  TestHost host;
  GameObject* a = host.CreateObject("a");
  a->rectTransform().SetSizeDelta({500, 500});
  GameObject* b = host.CreateObject("b");
  b->rectTransform().SetSizeDelta({100, 100});
  GameObject* child = a->CreateChild("child");
  child->rectTransform().SetAnchorMin({0, 0});
  child->rectTransform().SetAnchorMax({1, 0});
  child->rectTransform().SetSizeDelta({-10, 40});
  child->rectTransform().SetAnchoredPosition({0, 7});
  ASSERT_TRUE(child->SetParent(b));
  EXPECT_EQ(child->rectTransform().anchoredPosition(), Vec2(0, 7));
  // The stored anchors and sizeDelta stay, and the size is worked out anew from the new parent:
  // 100 - 10 = 90 wide, where the old parent gave 490. The height is 40 under both because the
  // vertical anchors coincide.
  EXPECT_EQ(child->rectTransform().rect().size(), Vec2(90, 40));
}

TEST(Camera, MapsWorldAndScreenBothWays) {
  eng::Screen::SetSize(800, 600);
  TestHost host;
  GameObject* o = host.CreateObject("camera");
  o->rectTransform().SetLocalPosition({10, 20, -5});
  auto* camera = o->AddComponent<Camera>();
  // orthographicSize is half the visible height, so 600 pixels cover 6 units.
  camera->orthographicSize = 3;  // 100 pixels per unit
  EXPECT_EQ(Camera::main(), camera);
  // The camera's own x and y map to the middle of the screen, and the third value is the distance
  // in front of the camera: 0 - (-5) = 5.
  ExpectNear(camera->WorldToScreenPoint({10, 20, 0}), {400, 300, 5});
  // One unit right is 100 pixels and three units up are 300, which reaches the top edge.
  ExpectNear(camera->WorldToScreenPoint({11, 23, 0}), {500, 600, 5});
  // The screen's origin is the bottom left, 4 units left of the camera and 3 below it. The depth
  // of 5 passed in leads back to z = 0.
  ExpectNear(camera->ScreenToWorldPoint({0, 0, 5}), {6, 17, 0});
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // The screen size is global and outlives this test, so 800 x 600 must not be left behind for
  // later ones.
  eng::Screen::SetSize(1080, 1920);
}

}  // namespace
