// Page moves of the paged screens.
#include "core/ui/rule_page_motion.h"

#include "core/ui/rule_item.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace {
// Moves a page in or out over several frames, setting position and alpha from one progress value
// t. Both routines take a first pose, step t to 1 with a frame's wait between steps, then set the
// final pose outright. The page may vanish during a wait, so it is tested again before each use.
void SetAlpha(RuleItem& page, const eng::Ref<eng::CanvasGroup>& alongside, float alpha) {
  if (page.canvas) page.canvas->alpha = alpha;
  if (alongside) alongside->alpha = alpha;
}
eng::Vec3 Along(eng::Vec3 from, eng::Vec3 to, float f) { return from + (to - from) * f; }
}  // namespace

eng::Routine RulePageMotion::AnimateIn(eng::Ref<RuleItem> page, eng::Ref<eng::CanvasGroup> alongside) const {
  // Copied, so the routine never reads a motion that went away.
  const RulePageMotion m = *this;
  if (!page) co_return;
  float t = 0;
  // Position and alpha are set before activation, so the page never appears at its old place.
  page->gameObject().rectTransform().SetLocalPosition(m.MoveInPos);
  SetAlpha(*page, alongside, 0);
  page->gameObject().SetActive(true);
  while (t < 1) {
    // At 60 frames a second t grows by about 0.067, which makes some 15 steps.
    t = eng::Clamp01(t + static_cast<float>(eng::Time::deltaTime()) / AnimateInDuration);
    if (!page) co_return;
    SetAlpha(*page, alongside, m.FadeCurve.Evaluate(t));
    page->gameObject().rectTransform().SetLocalPosition(Along(m.MoveInPos, m.TargetPos, m.MoveInCurve.Evaluate(t)));
    co_await eng::NextFrame();
  }
  if (!page) co_return;
  // Set exactly, since a curve need not end at 1.
  SetAlpha(*page, alongside, 1);
  page->gameObject().rectTransform().SetLocalPosition(m.TargetPos);
}

eng::Routine RulePageMotion::AnimateOut(eng::Ref<RuleItem> page, eng::Ref<eng::CanvasGroup> alongside) const {
  const RulePageMotion m = *this;
  if (!page) co_return;
  float t = 0;
  page->gameObject().rectTransform().SetLocalPosition(m.TargetPos);
  SetAlpha(*page, alongside, 1);
  while (t < 1) {
    t = eng::Clamp01(t + static_cast<float>(eng::Time::deltaTime()) / AnimateOutDuration);
    if (!page) co_return;
    // The fade curve is read backwards: at t = 0.25 it is evaluated at 0.75.
    SetAlpha(*page, alongside, m.FadeCurve.Evaluate(1 - t));
    page->gameObject().rectTransform().SetLocalPosition(Along(m.TargetPos, m.MoveOutPos, m.MoveOutCurve.Evaluate(t)));
    co_await eng::NextFrame();
  }
  if (!page) co_return;
  page->gameObject().rectTransform().SetLocalPosition(m.MoveOutPos);
  if (alongside) alongside->alpha = 0;
  // Deactivated last; AnimateIn resets the alpha before it shows the page again.
  page->gameObject().SetActive(false);
}
