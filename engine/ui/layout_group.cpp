// Row and column placement.
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/layout_rebuilder.h"

namespace eng {
namespace {

// Lays children out in a row or column, one axis at a time. CalculateLayoutInput adds up the
// children's min, preferred and flexible sizes, and SetLayout divides the group's real size using
// those totals, so it relies on the totals for that axis being current. On the axis across the row
// or column, each child is fitted on its own and the totals are not read. Both take their figures
// from ChildSizes, and PlaceChild writes the result to the child.
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Anchors the child to the parent's top-left corner and places it `pos` in
// from that edge along `axis` (down for the vertical axis), `size` long.
void PlaceChild(RectTransform& rt, int axis, float pos, float size) {
  rt.SetAnchorMin({0, 1});
  rt.SetAnchorMax({0, 1});
  Vec2 sizeDelta = rt.sizeDelta();
  (axis == 0 ? sizeDelta.x : sizeDelta.y) = size;
  Vec2 anchored = rt.anchoredPosition();
  const float pivot = Get(rt.pivot(), axis);
  if (axis == 0) {
    anchored.x = pos + size * pivot;
  } else {
    // Anchored to the top edge, y falls as the child moves down: pos 10, size 40 and pivot 0.5
    // give -10 - 20 = -30.
    anchored.y = -pos - size * (1 - pivot);
  }
  rt.SetAnchoredPosition(anchored);
  rt.SetSizeDelta(sizeDelta);
}

}  // namespace

float HorizontalOrVerticalLayoutGroup::Alignment(int axis) const {
  return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const GameObject& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const RectTransform& rt = child.rectTransform();
  if (control) {
    min = LayoutUtility::GetMinSize(rt, axis);
    preferred = LayoutUtility::GetPreferredSize(rt, axis);
    flexible = LayoutUtility::GetFlexibleSize(rt, axis);
  } else {
    // A child whose size is not controlled reports its current size as both min and preferred, so
    // a lack of space never shrinks its slot.
    min = Get(rt.sizeDelta(), axis);
    preferred = min;
    flexible = 0;
  }
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
  const float pad = Padding(axis);
  // True for the axis the children do not follow one another on: horizontal in a column, vertical
  // in a row.
  const bool across = mVertical != (axis == 1);
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  int count = 0;
  const GameObject& self = gameObject();
  for (int i = 0; i < self.childCount(); ++i) {
    const GameObject& child = *self.child(i);
    if (!LayoutUtility::TakesPartInLayout(child)) continue;
    ++count;
    float min, preferred, flexible;
    ChildSizes(child, axis, min, preferred, flexible);
    if (across) {
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(preferred + pad, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a spacing after every child, but n children have only n - 1 gaps.
  if (!across && count > 0) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  mTotalMin[axis] = totalMin;
  mTotalPreferred[axis] = std::max(totalMin, totalPreferred);
  mTotalFlexible[axis] = totalFlexible;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + Padding(axis);
  const float available = Get(gameObject().rectTransform().rect().size(), axis);
  const float surplus = available - required;
  // With size 200, required 100, padding 10 on both sides and alignment 0.5, the surplus is 80 and
  // the start is 10 + 40 = 50.
  return (axis == 0 ? padding.left : padding.top) + surplus * Alignment(axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  GameObject& self = gameObject();
  const float size = Get(self.rectTransform().rect().size(), axis);
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float alignment = Alignment(axis);
  const bool across = mVertical != (axis == 1);
  if (across) {
    const float inner = size - Padding(axis);
    for (int i = 0; i < self.childCount(); ++i) {
      GameObject& child = *self.child(i);
      if (!LayoutUtility::TakesPartInLayout(child)) continue;
      float min, preferred, flexible;
      ChildSizes(child, axis, min, preferred, flexible);
      // With inner 180, min 50 and preferred 100 the child gets 100, or 180 if flexible. The inner
      // max keeps the upper bound from falling below min, which std::clamp requires.
      const float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
      const float start = StartOffset(axis, required);
      RectTransform& rt = child.rectTransform();
      if (control) {
        PlaceChild(rt, axis, start, required);
      } else {
        const float own = Get(rt.sizeDelta(), axis);
        PlaceChild(rt, axis, start + (required - own) * alignment, own);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  const float surplus = size - mTotalPreferred[axis];
  if (surplus > 0) {
    // Spare space goes either to alignment or to flexible children, not both: a surplus of 60 over
    // flexible 1 and 2 adds 20 and 40.
    if (mTotalFlexible[axis] == 0) {
      pos = StartOffset(axis, mTotalPreferred[axis] - Padding(axis));
    } else {
      flexibleMultiplier = surplus / mTotalFlexible[axis];
    }
  }
  float minToPreferred = 0;
  // Equal totals would divide by zero. With min 100, preferred 200 and size 150 the factor is 0.5,
  // so a child of min 40 and preferred 80 gets 60.
  if (mTotalMin[axis] != mTotalPreferred[axis]) {
    minToPreferred = Clamp01((size - mTotalMin[axis]) / (mTotalPreferred[axis] - mTotalMin[axis]));
  }
  for (int i = 0; i < self.childCount(); ++i) {
    GameObject& child = *self.child(i);
    if (!LayoutUtility::TakesPartInLayout(child)) continue;
    float min, preferred, flexible;
    ChildSizes(child, axis, min, preferred, flexible);
    float childSize = LerpUnclamped(min, preferred, minToPreferred) + flexible * flexibleMultiplier;
    RectTransform& rt = child.rectTransform();
    if (control) {
      PlaceChild(rt, axis, pos, childSize);
    } else {
      const float own = Get(rt.sizeDelta(), axis);
      // The child keeps its own size and is aligned within its slot; the next one still starts
      // after the whole slot.
      PlaceChild(rt, axis, pos + (childSize - own) * alignment, own);
    }
    pos += childSize + spacing;
  }
}

}  // namespace eng
