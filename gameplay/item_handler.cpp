// Shared helpers of the grid items.
#include "gameplay/item_handler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/time.h"

// Holds the two display steps that grid items share: the countdown text and the fade-in, which
// runs as a routine.
void ShowCountDownSeconds(const eng::Ref<eng::TextLabel>& label, float duration, float progress) {
  // The fraction is cut off, not rounded: duration 5 at progress 0.5 gives 2.5 and shows "2".
  const int n = static_cast<int>(std::trunc(eng::Lerp(duration, 0.0f, progress)));
  const std::string text = std::to_string(n);
  if (eng::TextLabel* shown = label.get(); shown && shown->text != text) shown->text = text;
}

eng::Routine FadeItemIn(eng::Ref<eng::CanvasGroup> group, eng::AnimationCurve curve, float duration) {
  if (eng::CanvasGroup* g = group.get()) g->alpha = 0;
  float t = 0;
  for (;;) {
    if (t >= 1) {
      if (eng::CanvasGroup* g = group.get()) g->alpha = 1;
      co_return;
    }
    // Capped at 1 so the curve is not read past its end; the next pass then sets full alpha and
    // finishes.
    t = std::min(1.0f, t + static_cast<float>(eng::Time::deltaTime()) / duration);
    if (eng::CanvasGroup* g = group.get()) g->alpha = curve.Evaluate(t);
    co_await eng::NextFrame{};
  }
}
