// Per-object overrides of the sizes a layout group gives a child, and a way
// to keep a child out of its group's layout.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/layout_source.h"

namespace eng {

// Values below 0 leave the size to the object's other sources (a label's
// text, an image's sprite, a nested group). Takes priority over them.
// Main thread only.
class LayoutElement : public Component, public LayoutSource {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  int layoutPriority = 1;

  float LayoutMinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
  float LayoutPreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
  float LayoutFlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
};

}  // namespace eng
