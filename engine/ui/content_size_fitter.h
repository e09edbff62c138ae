// Sizes an object's own rectangle to its content (a label to its text, a
// list to its rows).
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/layout_source.h"

namespace eng {

// Each axis either stays as it is or takes the object's minimum or preferred
// layout size (LayoutUtility), keeping its anchors. Main thread only.
class ContentSizeFitter : public Component, public LayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout(int axis) override;
  bool controlsSelf() const override { return true; }
};

}  // namespace eng
