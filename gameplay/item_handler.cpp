// Shared helpers of the grid items.
#include "gameplay/item_handler.h"

#include <cmath>
#include <string>

void ShowCountDownSeconds(const eng::Ref<eng::TextLabel>& label, float duration, float progress) {
  const int n = static_cast<int>(std::trunc(eng::Lerp(duration, 0.0f, progress)));
  const std::string text = std::to_string(n);
  if (eng::TextLabel* shown = label.get(); shown && shown->text != text) shown->text = text;
}
