// What a component tells the layout about the size its object would like.
#pragma once

namespace eng {

// Implemented by components that have a size of their own (labels, images,
// layout groups, layout elements). Axis 0 is the width, 1 the height. A
// negative value means "no opinion". Among the sources on one object the
// highest priority with an opinion wins; within a priority the largest value.
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual float LayoutMinSize(int /*axis*/) const { return -1; }
  virtual float LayoutPreferredSize(int /*axis*/) const { return -1; }
  virtual float LayoutFlexibleSize(int /*axis*/) const { return -1; }
  virtual int LayoutPriority() const { return 0; }
};

// Implemented by components that size or place rectangles (layout groups,
// content size fitters). A layout pass first asks every object's sources for
// their sizes bottom-up, then lets controllers set sizes top-down: the width
// for the whole tree first, then the height (so wrapped text knows its width).
class LayoutController {
 public:
  virtual ~LayoutController() = default;
  // Bottom-up: work out this component's own sizes along `axis`.
  virtual void CalculateLayoutInput(int /*axis*/) {}
  // Top-down: set sizes and positions along `axis`.
  virtual void SetLayout(int axis) = 0;
  // Controllers of their own rectangle run before those of their children's.
  virtual bool controlsSelf() const { return false; }
};

}  // namespace eng
