// How a page of a paged screen comes and goes: it slides from where it enters
// to where it rests and on to where it leaves, fading along a curve. Written
// once for the rules, the account deletion and the store.
#pragma once

#include "engine/base/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

class RuleItem;

// The editor's curves and positions of one paged screen. A plain value; the
// routines are run on the screen that owns the pages, so they stop with it.
struct RulePageMotion {
  // Both moves last 0.25 s: progress grows by four times the frame time.
  static constexpr float AnimateInDuration = 0.25f;
  static constexpr float AnimateOutDuration = 0.25f;

  eng::AnimationCurve FadeCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  eng::AnimationCurve MoveInCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  eng::AnimationCurve MoveOutCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  eng::Vec3 MoveInPos{};
  eng::Vec3 TargetPos{};
  eng::Vec3 MoveOutPos{};

  // Places the page at MoveInPos, transparent and active, then each frame
  // fades it by FadeCurve and moves it towards TargetPos by MoveInCurve
  // (unclamped, so a curve may overshoot); ends at alpha 1 on TargetPos.
  // A missing page ends the routine at once. `alongside`, when given, takes
  // the page's alpha at every step (a header that fades with each page).
  eng::Routine AnimateIn(eng::Ref<RuleItem> page, eng::Ref<eng::CanvasGroup> alongside = {}) const;
  // From TargetPos towards MoveOutPos by MoveOutCurve, alpha FadeCurve(1 - t);
  // ends on MoveOutPos with the page deactivated (and `alongside` at alpha 0).
  eng::Routine AnimateOut(eng::Ref<RuleItem> page, eng::Ref<eng::CanvasGroup> alongside = {}) const;
};
