// Runs the layout of a branch at once, and reads the combined layout sizes of
// an object; the UI system runs it for every canvas each frame.
#pragma once

#include "engine/scene/rect_transform.h"

namespace eng {

// Layout sizes of an object from its active, enabled layout sources (see
// LayoutSource for how several combine). Main thread only.
struct LayoutUtility {
  LayoutUtility() = delete;
  static float GetMinSize(const RectTransform& rect, int axis);
  // Never below the minimum size.
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  // True when the object takes part in its parent's layout group: active,
  // and no enabled LayoutElement with ignoreLayout.
  static bool TakesPartInLayout(const GameObject& object);
};

struct LayoutRebuilder {
  LayoutRebuilder() = delete;
  // Lays out `root` and everything below it now: sizes bottom-up, then
  // controllers top-down, widths before heights. Allocates nothing.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace eng
