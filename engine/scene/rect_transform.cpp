// Rectangle geometry: anchors to rectangles, the local-to-world chain, and
// screen-point tests through a camera.
#include "engine/scene/rect_transform.h"

#include <cmath>

#include "engine/scene/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"

namespace eng {
namespace {

// Turns stored anchors, pivot, offsets, scale and rotation into rectangles and matrices, computed
// on demand from the parent's values. Results are cached against one process-wide generation
// counter, so a setter must store its value and call Changed() before geometry is read again.
// Setters that can alter the size then call NotifyIfSizeChanged, which tells components and walks
// into the children. The screen-point tests carry a ray into local space through the cached
// inverse and intersect it with the plane z = 0.
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

}  // namespace

RectTransform* RectTransform::parent() const {
  GameObject* p = mOwner->parent();
  return p ? &p->rectTransform() : nullptr;
}

Rect RectTransform::ParentRect() const {
  const RectTransform* p = parent();
  // With an empty parent rectangle the anchors contribute nothing, so a root's size is exactly its
  // size delta.
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  if (mRectGeneration == sGeneration) return mRect;
  const Vec2 parentSize = ParentRect().size();
  // A parent 800 wide, anchors 0.25 and 0.75 and a size delta of -20 give a width of 380; with
  // pivot 0.5, x is then -190.
  const Vec2 size{parentSize.x * (mAnchorMax.x - mAnchorMin.x) + mSizeDelta.x,
                  parentSize.y * (mAnchorMax.y - mAnchorMin.y) + mSizeDelta.y};
  mRect = Rect{-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y};
  mRectGeneration = sGeneration;
  return mRect;
}

// The result is in the parent's local space, whose origin is the parent's pivot. For a parent
// rectangle at x -400, 800 wide, with anchors 0 and 0.5 and pivot 0.5, the fraction is 0.25 and
// the reference x is -200.
Vec2 RectTransform::AnchorReference() const {
  const Rect pr = ParentRect();
  const float fx = LerpUnclamped(mAnchorMin.x, mAnchorMax.x, mPivot.x);
  const float fy = LerpUnclamped(mAnchorMin.y, mAnchorMax.y, mPivot.y);
  return {pr.x + pr.width * fx, pr.y + pr.height * fy};
}

void RectTransform::SetAnchorMin(Vec2 v) {
  mAnchorMin = v;
  // Must precede the size check, which would otherwise read the cached old rectangle and see no
  // change.
  Changed();
  NotifyIfSizeChanged();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  mAnchorMax = v;
  Changed();
  NotifyIfSizeChanged();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  mSizeDelta = v;
  Changed();
  NotifyIfSizeChanged();
}

Vec2 RectTransform::offsetMin() const {
  return {mAnchoredPosition.x - mSizeDelta.x * mPivot.x, mAnchoredPosition.y - mSizeDelta.y * mPivot.y};
}

Vec2 RectTransform::offsetMax() const {
  return {mAnchoredPosition.x + mSizeDelta.x * (1 - mPivot.x), mAnchoredPosition.y + mSizeDelta.y * (1 - mPivot.y)};
}

// Moves the lower-left corner and leaves the upper-right one in place. With position 10, size
// delta 100 and pivot 0.5 the offsets are -40 and 60; setting the minimum to -20 gives size delta
// 80 and position 20, so the maximum stays 60.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 offset = v - offsetMin();
  mSizeDelta -= offset;
  mAnchoredPosition += Vec2{offset.x * (1 - mPivot.x), offset.y * (1 - mPivot.y)};
  Changed();
  NotifyIfSizeChanged();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 offset = v - offsetMax();
  mSizeDelta += offset;
  // The pivot moves by its own fraction of the growth, which keeps the lower-left corner fixed.
  mAnchoredPosition += Vec2{offset.x * mPivot.x, offset.y * mPivot.y};
  Changed();
  NotifyIfSizeChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int a = static_cast<int>(axis);
  const float parentSize = Get(ParentRect().size(), a);
  // Solves the size formula for the size delta: 300 wide in an 800 wide parent with anchors 0 and
  // 1 needs -500.
  Set(mSizeDelta, a, size - parentSize * (Get(mAnchorMax, a) - Get(mAnchorMin, a)));
  Changed();
  NotifyIfSizeChanged();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  Set(mAnchorMin, axis, anchor);
  Set(mAnchorMax, axis, anchor);
  Set(mSizeDelta, axis, size);
  const float p = Get(mPivot, axis);
  // With both anchors on one edge the size delta is the whole size. Inset 10, size 40 and pivot
  // 0.5 put the pivot at 30 from a left or bottom edge and at -30 from a right or top one.
  Set(mAnchoredPosition, axis, end ? -inset - size * (1 - p) : inset + size * p);
  Changed();
  NotifyIfSizeChanged();
}

Vec3 RectTransform::localPosition() const { return Vec3(AnchorReference() + mAnchoredPosition, mZ); }

void RectTransform::SetLocalPosition(Vec3 v) {
  // Only the anchored position is stored, so the reference point that localPosition() adds is
  // taken off here. The size cannot change, hence no notification.
  mAnchoredPosition = v.xy() - AnchorReference();
  mZ = v.z;
  Changed();
}

Mat4 RectTransform::localMatrix() const { return Mat4::TRS(localPosition(), mRotation, mScale); }

Mat4 RectTransform::localToWorldMatrix() const {
  if (mWorldGeneration == sGeneration) return mWorld;
  const RectTransform* p = parent();
  // The local matrix applies first, then the parent's chain; swapping the factors would misplace
  // rotated or scaled children.
  mWorld = p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
  mWorldGeneration = sGeneration;
  return mWorld;
}

const std::optional<Mat4>& RectTransform::CachedInverse() const {
  if (mInverseGeneration != sGeneration) {
    mInverse = localToWorldMatrix().inverse();
    // Recorded for an empty result too, so a matrix without an inverse is not inverted again until
    // something changes.
    mInverseGeneration = sGeneration;
  }
  return mInverse;
}

Mat4 RectTransform::worldToLocalMatrix() const {
  if (const auto& inv = CachedInverse()) return *inv;
  Log::Error("The rectangle of '" + mOwner->name() + "' has no inverse (a scale is 0)");
  return Mat4::Identity();
}

Vec3 RectTransform::position() const { return localToWorldMatrix().MultiplyPoint(Vec3{}); }

void RectTransform::SetPosition(Vec3 world) {
  const RectTransform* p = parent();
  // If the parent has no inverse, its fallback is the identity and the world point is stored as
  // the local position.
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
          Vec3{r.x + r.width, r.y, 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  const Mat4 m = localToWorldMatrix();
  std::array<Vec3, 4> corners = GetLocalCorners();
  for (Vec3& c : corners) c = m.MultiplyPoint(c);
  return corners;
}

void RectTransform::NotifyIfSizeChanged() {
  const Vec2 size = rect().size();
  if (size.x == mNotifiedSize.x && size.y == mNotifiedSize.y) return;
  // Stored before the hooks run, so a hook that re-enters at the same size returns at once instead
  // of recursing.
  mNotifiedSize = size;
  // By index: a hook may add components or children.
  for (int i = 0; i < mOwner->componentCount(); ++i) {
    Component* c = mOwner->component(i);
    if (c->mAwoken && !c->mDestroying && c->isActiveAndEnabled()) c->OnRectTransformDimensionsChange();
  }
  // A child's size depends on this size and its own values only, so the early return above can
  // skip the whole subtree.
  for (int i = 0; i < mOwner->childCount(); ++i) mOwner->child(i)->rectTransform().NotifyIfSizeChanged();
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec3& out) {
  const Vec3 origin = camera ? camera->ScreenToWorldPoint(Vec3(screenPoint, 0)) : Vec3(screenPoint, 0);
  const Vec3 direction{0, 0, 1};
  const Mat4 toWorld = rect.localToWorldMatrix();
  // A copy, so the inverse stays valid here whatever later refreshes the cache.
  const auto toLocal = rect.CachedInverse();
  if (!toLocal) return false;
  const Vec3 o = toLocal->MultiplyPoint(origin);
  const Vec3 d = toLocal->MultiplyVector(direction);
  if (std::fabs(d.z) < 1e-9f) return false;
  // Solves o.z + t * d.z = 0: o.z of 5 and d.z of 1 give t = -5. A negative t is accepted, so a
  // plane behind the ray's origin is hit too.
  const float t = -o.z / d.z;
  out = toWorld.MultiplyPoint(o + d * t);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec2& out) {
  const Vec3 origin = camera ? camera->ScreenToWorldPoint(Vec3(screenPoint, 0)) : Vec3(screenPoint, 0);
  const auto toLocal = rect.CachedInverse();
  if (!toLocal) return false;
  const Vec3 o = toLocal->MultiplyPoint(origin);
  const Vec3 d = toLocal->MultiplyVector(Vec3{0, 0, 1});
  // A rectangle turned edge-on to the ray, such as by 90 degrees about y, has no single hit point,
  // and dividing by d.z would blow up.
  if (std::fabs(d.z) < 1e-9f) return false;
  const float t = -o.z / d.z;
  out = (o + d * t).xy();
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  // Both the point and rect() are relative to the pivot, so they compare directly.
  return rect.rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vec3 world) {
  return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

}  // namespace eng
