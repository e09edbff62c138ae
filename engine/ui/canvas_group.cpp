// Combining nested canvas groups.
#include "engine/ui/canvas_group.h"

namespace eng {
namespace {

// Calls `visit` on every group that applies to `object`, nearest first;
// `visit` returns false to stop early.
template <class F>
void ForEachGroup(const GameObject& object, F visit) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (int i = 0; i < o->componentCount(); ++i) {
      auto* g = dynamic_cast<CanvasGroup*>(o->component(i));
      if (!g || !g->isActiveAndEnabled()) continue;
      if (!visit(*g)) return;
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
  return allowed;
}

}  // namespace eng
