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

}  // namespace eng
