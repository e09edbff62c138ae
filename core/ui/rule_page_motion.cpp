// Page moves of the paged screens.
#include "core/ui/rule_page_motion.h"

#include "core/ui/rule_item.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace {
void SetAlpha(RuleItem& page, float alpha) {
  if (page.canvas) page.canvas->alpha = alpha;
}
eng::Vec3 Along(eng::Vec3 from, eng::Vec3 to, float f) { return from + (to - from) * f; }
}  // namespace

eng::Routine RulePageMotion::AnimateIn(eng::Ref<RuleItem> page) const {
  // Copied, so the routine never reads a motion that went away.
  const RulePageMotion m = *this;
  if (!page) co_return;
  float t = 0;
  page->gameObject().rectTransform().SetLocalPosition(m.MoveInPos);
  SetAlpha(*page, 0);
  page->gameObject().SetActive(true);
  while (t < 1) {
    t = eng::Clamp01(t + static_cast<float>(eng::Time::deltaTime()) / AnimateInDuration);
    if (!page) co_return;
    SetAlpha(*page, m.FadeCurve.Evaluate(t));
    page->gameObject().rectTransform().SetLocalPosition(Along(m.MoveInPos, m.TargetPos, m.MoveInCurve.Evaluate(t)));
    co_await eng::NextFrame();
  }
  if (!page) co_return;
  SetAlpha(*page, 1);
  page->gameObject().rectTransform().SetLocalPosition(m.TargetPos);
}

eng::Routine RulePageMotion::AnimateOut(eng::Ref<RuleItem> page) const {
  const RulePageMotion m = *this;
  if (!page) co_return;
  float t = 0;
  page->gameObject().rectTransform().SetLocalPosition(m.TargetPos);
  while (t < 1) {
    t = eng::Clamp01(t + static_cast<float>(eng::Time::deltaTime()) / AnimateOutDuration);
    if (!page) co_return;
    SetAlpha(*page, m.FadeCurve.Evaluate(1 - t));
    page->gameObject().rectTransform().SetLocalPosition(Along(m.TargetPos, m.MoveOutPos, m.MoveOutCurve.Evaluate(t)));
    co_await eng::NextFrame();
  }
  if (!page) co_return;
  page->gameObject().rectTransform().SetLocalPosition(m.MoveOutPos);
  page->gameObject().SetActive(false);
}
