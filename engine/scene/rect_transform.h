// Where a UI object sits: its rectangle relative to its parent's (anchors,
// pivot, offsets) and its placement in 3-D (position, rotation, scale). Every
// GameObject owns one; the whole game is UI. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/base/math.h"
#include "engine/base/rect.h"

namespace eng {

class Camera;
class GameObject;

// The rectangle of an object, owned by the object (see GameObject::rectTransform).
//
// The rectangle's size is the parent rectangle's size times (anchorMax -
// anchorMin) plus sizeDelta. The pivot (0..1 of the rectangle) is the point the
// rectangle scales and rotates about. The anchored position is the pivot's
// position relative to the anchor reference point: the point between the
// anchors at the pivot's fraction, in the parent's rectangle. A root object's
// parent rectangle is an empty rectangle at the origin.
//
// The stored values are the anchors, pivot, anchored position, size delta,
// z, scale and rotation; the local position is derived from them, so a
// parent that changes size carries its anchored children along. Setters that
// change the rectangle's size call OnRectTransformDimensionsChange on the
// object's awake, enabled components, and on descendants whose size followed.
class RectTransform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  explicit RectTransform(GameObject& owner) : mOwner(&owner) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

  GameObject& gameObject() const { return *mOwner; }
  // The parent object's rectangle, or nullptr for a root.
  RectTransform* parent() const;

  Vec2 anchorMin() const { return mAnchorMin; }
  Vec2 anchorMax() const { return mAnchorMax; }
  Vec2 pivot() const { return mPivot; }
  Vec2 anchoredPosition() const { return mAnchoredPosition; }
  Vec3 anchoredPosition3D() const { return Vec3(mAnchoredPosition, mZ); }
  Vec2 sizeDelta() const { return mSizeDelta; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  // The rectangle moves around the pivot: the anchored position is kept.
  void SetPivot(Vec2 v) {
    mPivot = v;
    Changed();
  }
  void SetAnchoredPosition(Vec2 v) {
    mAnchoredPosition = v;
    Changed();
  }
  void SetAnchoredPosition3D(Vec3 v) {
    mAnchoredPosition = v.xy();
    mZ = v.z;
    Changed();
  }
  void SetSizeDelta(Vec2 v);

  // The lower-left and upper-right corners relative to their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Fills the parent's rectangle, less the given insets in parent units.
  void StretchToParent(float left = 0, float top = 0, float right = 0, float bottom = 0) {
    SetAnchorMin({0, 0});
    SetAnchorMax({1, 1});
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
  }
  // Makes the rectangle `size` wide (or high) with the anchors as they are.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors both ends of `axis` to one parent edge and places the rectangle
  // `inset` from it, `size` long (what layout groups do to their children).
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The rectangle in local space, relative to the pivot: x, y is the lower
  // left corner.
  Rect rect() const;

  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 v);
  Vec3 localScale() const { return mScale; }
  void SetLocalScale(Vec3 v) {
    mScale = v;
    Changed();
  }
  Quat localRotation() const { return mRotation; }
  void SetLocalRotation(Quat q) {
    mRotation = q.normalized();
    Changed();
  }
  Vec3 localEulerAngles() const { return mRotation.eulerAngles(); }
  // Degrees, applied about z, then x, then y.
  void SetLocalEulerAngles(Vec3 degrees) {
    mRotation = Quat::Euler(degrees);
    Changed();
  }

  // Local placement in the parent's space: translate, rotate, scale.
  Mat4 localMatrix() const;
  // Local space to world space through the whole parent chain.
  Mat4 localToWorldMatrix() const;
  // The inverse; the identity (with an error logged) when a scale on the
  // chain is 0.
  Mat4 worldToLocalMatrix() const;
  // The inverse, or nothing when a scale on the chain is 0 (no error logged).
  const std::optional<Mat4>& CachedInverse() const;
  // The pivot in world space.
  Vec3 position() const;
  // Moves the pivot to `world` (through the parent's inverse).
  void SetPosition(Vec3 world);
  Vec3 TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }

  // Corners of rect() in the order bottom-left, top-left, top-right,
  // bottom-right (z = 0 locally).
  std::array<Vec3, 4> GetLocalCorners() const;
  std::array<Vec3, 4> GetWorldCorners() const;

  // Re-checks the size after the parent changed (the object calls it when
  // re-parented; layout calls it after moving a parent).
  void NotifyIfSizeChanged();

  // Rectangles and world matrices are cached until any rectangle anywhere
  // changes (a setter here, or an object moving to another parent): one
  // counter stands for all, so a change costs nothing to spread and a frame
  // without changes (hit tests, drawing) computes each matrix once.
  static void Changed() { ++sGeneration; }
  // Bumped by every change; equal values mean no rectangle changed between.
  static std::uint64_t generation() { return sGeneration; }

 private:
  Rect ParentRect() const;
  Vec2 AnchorReference() const;

  GameObject* mOwner;
  Vec2 mAnchorMin{0.5f, 0.5f};
  Vec2 mAnchorMax{0.5f, 0.5f};
  Vec2 mPivot{0.5f, 0.5f};
  Vec2 mAnchoredPosition{};
  Vec2 mSizeDelta{100, 100};
  float mZ = 0;
  Vec3 mScale{1, 1, 1};
  Quat mRotation{};
  Vec2 mNotifiedSize{100, 100};  // the size the components last heard of

  static inline std::uint64_t sGeneration = 1;
  // Caches, valid while their generation is sGeneration.
  mutable std::uint64_t mRectGeneration = 0;
  mutable Rect mRect;
  mutable std::uint64_t mWorldGeneration = 0;
  mutable Mat4 mWorld;
  mutable std::uint64_t mInverseGeneration = 0;
  mutable std::optional<Mat4> mInverse;
};

// Screen-space tests on rectangles, through the camera that draws them
// (nullptr: screen pixels are world units, as for an overlay canvas).
struct RectTransformUtility {
  RectTransformUtility() = delete;
  // The point of `rect`'s plane under `screenPoint` (pixels, bottom-left
  // origin) in `rect`'s local space (relative to the pivot). False, leaving
  // `out` alone, when the camera looks along the plane.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                 Vec2& out);
  // True when the point under `screenPoint` lies in rect(), edges included.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera);
  // The world point of `rect`'s plane under `screenPoint`.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                 Vec3& out);
  // `world` as a screen pixel position (camera nullptr: x, y unchanged).
  static Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
};

}  // namespace eng
