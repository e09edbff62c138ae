// Rows and columns of widgets: places the active children of an object one
// after another, with padding, spacing and alignment, optionally sizing them.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/layout_source.h"
#include "engine/base/rect.h"

namespace eng {

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

// The shared row/column layout. Children are the active children that take
// part in layout (LayoutUtility::TakesPartInLayout), in sibling order, the
// first at the top (column) or left (row). Along the other axis each child
// fills or aligns within the padded area. Main thread only.
//
// Sizes: with control of a child's size on an axis, the child gets its
// minimum size, grown toward its preferred size as space allows, then its
// share of any space left by flexible size (force expand gives every child a
// flexible size of at least 1). Without control the child keeps its size and
// is aligned in its cell. The group's own sizes (for a fitter or an outer
// group) are the sums (along) or maxima (across) plus padding.
class HorizontalOrVerticalLayoutGroup : public Component, public LayoutSource, public LayoutController {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
  float LayoutMinSize(int axis) const override { return mTotalMin[axis]; }
  float LayoutPreferredSize(int axis) const override { return mTotalPreferred[axis]; }
  float LayoutFlexibleSize(int axis) const override { return mTotalFlexible[axis]; }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : mVertical(vertical) {}

 private:
  void ChildSizes(const GameObject& child, int axis, float& min, float& preferred, float& flexible) const;
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float Padding(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }
  float Alignment(int axis) const;

  bool mVertical;
  float mTotalMin[2] = {0, 0};
  float mTotalPreferred[2] = {0, 0};
  float mTotalFlexible[2] = {0, 0};
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace eng
