// Cached rectangles and world matrices: every kind of change to any object
// on the chain shows in the next read, exactly as computed afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/rect_transform.h"
#include "engine/scene/test_host.h"

namespace eng {
namespace {

// The world matrix and rectangle worked out from scratch, with no cache.
Mat4 FreshWorld(const RectTransform& rt) {
  // Starts with the object's own matrix and multiplies each ancestor in from the left, so leaf
  // under mid under root gives root * mid * leaf. Swapping the factors would apply the parent's
  // move before the child's.
  Mat4 m = rt.localMatrix();
  for (const RectTransform* p = rt.parent(); p; p = p->parent()) m = p->localMatrix() * m;
  return m;
}

// Compares element by element with an absolute tolerance, since cached and fresh products may
// round differently. The text in what names the change that broke the match.
void ExpectSame(const Mat4& a, const Mat4& b, const std::string& what) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-3f) << what << " [" << r << "][" << c << "]";
  }
}

TEST(TransformCache, EveryKindOfChangeReachesTheCachedMatrices) {
  TestHost host;
  GameObject* root = host.CreateObject("root");
  GameObject* mid = host.CreateObject("mid", root);
  GameObject* leaf = host.CreateObject("leaf", mid);
  GameObject* other = host.CreateObject("other");
  // The chain is set up so that changes high up must reach the leaf. The anchors of mid span the
  // whole of root, so it resizes with root, and leaf hangs on the point x = 1, y = 0 of mid, so it
  // moves when mid grows. The offset of other makes a move under it visible.
  root->rectTransform().SetSizeDelta({400, 300});
  mid->rectTransform().SetAnchorMin({0, 0});
  mid->rectTransform().SetAnchorMax({1, 1});
  leaf->rectTransform().SetAnchorMin({1, 0});
  leaf->rectTransform().SetAnchorMax({1, 0});
  other->rectTransform().SetAnchoredPosition({-50, 70});

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // The entries run in this order on the same objects, and each starts from the state the one
  // before left behind. A new entry must really alter something at its place in the list, since
  // the loop expects the generation to move. The three parent changes belong together: under
  // other, then no parent, then back under root.
  const Change changes[] = {
      {"root anchored position", [&] { root->rectTransform().SetAnchoredPosition({10, 20}); }},
      {"root size", [&] { root->rectTransform().SetSizeDelta({500, 320}); }},
      {"root scale", [&] { root->rectTransform().SetLocalScale({2, 0.5f, 1}); }},
      {"root rotation", [&] { root->rectTransform().SetLocalEulerAngles({0, 0, 30}); }},
      {"root quaternion", [&] { root->rectTransform().SetLocalRotation(Quat::Euler({0, 0, -12})); }},
      {"root pivot", [&] { root->rectTransform().SetPivot({0, 1}); }},
      {"mid anchors", [&] { mid->rectTransform().SetAnchorMin({0.25f, 0.1f}); }},
      {"mid anchor max", [&] { mid->rectTransform().SetAnchorMax({0.75f, 0.9f}); }},
      {"mid offsets", [&] { mid->rectTransform().SetOffsetMin({5, 6}); }},
      {"mid offset max", [&] { mid->rectTransform().SetOffsetMax({-7, -8}); }},
      {"mid size along an axis", [&] { mid->rectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 90); }},
      {"mid inset from an edge", [&] { mid->rectTransform().SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 4, 60); }},
      {"mid z", [&] { mid->rectTransform().SetAnchoredPosition3D({1, 2, 3}); }},
      {"leaf local position", [&] { leaf->rectTransform().SetLocalPosition({3, 4, 0}); }},
      {"leaf world position", [&] { leaf->rectTransform().SetPosition({100, 100, 0}); }},
      {"mid moved under another parent", [&] { mid->SetParent(other); }},
      {"mid made a root", [&] { mid->SetParent(nullptr); }},
      {"mid back under root", [&] { mid->SetParent(root); }},
  };
  for (const Change& change : changes) {
    // Read (and cache) before the change, then again after it.
    (void)leaf->rectTransform().localToWorldMatrix();
    (void)leaf->rectTransform().worldToLocalMatrix();
    (void)leaf->rectTransform().rect();
    // The counter is shared by all rect transforms, as it is read from the class and not from an
    // object. It is taken after the priming reads, and only a difference is checked, not how far
    // it moves.
    const std::uint64_t before = RectTransform::generation();
    change.apply();
    EXPECT_NE(RectTransform::generation(), before) << change.name;
    const RectTransform& rt = leaf->rectTransform();
    ExpectSame(rt.localToWorldMatrix(), FreshWorld(rt), change.name);
    // The inverse is dereferenced without a check, so the chain must stay invertible. A change
    // that sets a scale of 0 on an axis would break this line.
    ExpectSame(rt.worldToLocalMatrix(), *FreshWorld(rt).inverse(), std::string(change.name) + " (inverse)");
    // Corner 2 is the one at x + width, y + height. It depends on both the rectangle and the
    // matrix, so it shows whether the two agree after the change. The tolerance is wider than for
    // the matrix elements because coordinates in the hundreds carry more rounding.
    const Vec3 corner = rt.GetWorldCorners()[2];
    const Rect r = rt.rect();
    const Vec3 fresh = FreshWorld(rt).MultiplyPoint(Vec3{r.x + r.width, r.y + r.height, 0});
    EXPECT_NEAR(corner.x, fresh.x, 1e-2f) << change.name;
    EXPECT_NEAR(corner.y, fresh.y, 1e-2f) << change.name;
  }
}

TEST(TransformCache, ReadingChangesNothing) {
  TestHost host;
  GameObject* a = host.CreateObject("a");
  GameObject* b = host.CreateObject("b", a);
  // Taken once the hierarchy stands, because parenting itself moves the counter. The reads on b
  // also go through its parent a, and filling a cache on either must not count as a change.
  const std::uint64_t before = RectTransform::generation();
  (void)b->rectTransform().GetWorldCorners();
  (void)b->rectTransform().worldToLocalMatrix();
  (void)b->rectTransform().position();
  EXPECT_EQ(RectTransform::generation(), before);
}

}  // namespace
}  // namespace eng
