// Label sizes and link hits through the current text measurer.
#include "engine/ui/text_label.h"

#include "engine/scene/game_object.h"
#include "engine/ui/text_measurer.h"

namespace eng {

// Passes size and link questions to the current TextMeasurer. Width is asked without a wrapping
// limit, height at the rectangle's present width, so a layout must settle the width before it
// reads the height.
float TextLabel::preferredWidth() const { return TextMeasurer::Current().Measure(*this, 0).x; }

float TextLabel::preferredHeight() const {
  return TextMeasurer::Current().Measure(*this, rectTransform().rect().width).y;
}

std::string TextLabel::LinkAt(Vec2 screenPoint, const Camera* camera) const {
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, camera, local)) {
    return {};
  }
  return TextMeasurer::Current().LinkAt(*this, local);
}

}  // namespace eng
