// Fades and locks whole branches of a screen at once: alpha multiplied down
// the tree, and switches for interaction and for catching pointer hits.
#pragma once

#include "engine/scene/component.h"

namespace eng {

// A group over its object and everything below. Groups nest: the values of
// every active, enabled group from an object up to the root combine (alphas
// multiply, a false switch wins), stopping after a group with
// ignoreParentGroups. Main thread only.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  // False: buttons, fields and dropdowns below do not react (they still
  // catch pointer hits, so nothing beneath them reacts either).
  bool interactable = true;
  // False: pointer hits pass through everything below to what lies beneath.
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined alpha over `object` (1 with no group).
  static float EffectiveAlpha(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace eng
