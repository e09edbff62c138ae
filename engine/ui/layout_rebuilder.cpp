// The layout pass over a branch, and the combination of layout sources.
#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <climits>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_source.h"

namespace eng {
namespace {

using Getter = float (LayoutSource::*)(int) const;

// Folds the object's enabled sources into one number in a single scan, so component order does not
// matter. `fallback` comes back only when no source has an opinion.
float Property(const RectTransform& rect, Getter getter, int axis, float fallback) {
  const GameObject& o = rect.gameObject();
  int best = INT_MIN;
  float value = fallback;
  for (int i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    auto* source = dynamic_cast<LayoutSource*>(c);
    if (!source || !c->isActiveAndEnabled()) continue;
    const int priority = source->LayoutPriority();
    if (priority < best) continue;
    const float v = (source->*getter)(axis);
    // Skipped before `best` is raised, so a priority 5 source answering -1 does not hide a
    // priority 0 source answering 40.
    if (v < 0) continue;
    if (priority > best) {
      best = priority;
      // A higher priority replaces the value even when it is smaller: 50 at priority 0, then 10 at
      // priority 1, gives 10.
      value = v;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

void Calculate(GameObject& o, int axis) {
  if (!o.activeSelf()) return;
  // Children go first because a group's own totals are built from its children's sizes. An
  // inactive object is skipped with its whole subtree.
  for (int i = 0; i < o.childCount(); ++i) Calculate(*o.child(i), axis);
  for (int i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    auto* controller = dynamic_cast<LayoutController*>(c);
    if (controller && c->isActiveAndEnabled()) controller->CalculateLayoutInput(axis);
  }
}

void Control(GameObject& o, int axis) {
  if (!o.activeSelf()) return;
  // Pass 0 runs the controllers of the object's own rectangle, pass 1 the rest, so children are
  // laid out inside a size that is already settled.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < o.componentCount(); ++i) {
      Component* c = o.component(i);
      auto* controller = dynamic_cast<LayoutController*>(c);
      if (controller && c->isActiveAndEnabled() && controller->controlsSelf() == (pass == 0)) {
        controller->SetLayout(axis);
      }
    }
  }
  for (int i = 0; i < o.childCount(); ++i) Control(*o.child(i), axis);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return Property(rect, &LayoutSource::LayoutMinSize, axis, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  // A minimum of 50 with a preferred size of 30 gives 50.
  return std::max(GetMinSize(rect, axis), Property(rect, &LayoutSource::LayoutPreferredSize, axis, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return Property(rect, &LayoutSource::LayoutFlexibleSize, axis, 0);
}

bool LayoutUtility::TakesPartInLayout(const GameObject& object) {
  if (!object.activeSelf()) return false;
  for (int i = 0; i < object.componentCount(); ++i) {
    auto* e = dynamic_cast<LayoutElement*>(object.component(i));
    if (e && e->isActiveAndEnabled() && e->ignoreLayout) return false;
  }
  return true;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  GameObject& o = root.gameObject();
  // Calculate and Control test only activeSelf, so an inactive ancestor above the root has to be
  // caught here.
  if (!o.activeInHierarchy()) return;
  for (int axis = 0; axis < 2; ++axis) {
    Calculate(o, axis);
    Control(o, axis);
  }
}

}  // namespace eng
