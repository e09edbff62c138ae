// Image sizing helpers.
#include "engine/ui/image.h"

#include "engine/scene/game_object.h"

namespace eng {

// Takes the sprite's own width and height as the natural and preferred size, and fits that shape
// into the rectangle when drawing.
void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform& rt = rectTransform();
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->rect.width);
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->rect.height);
}

Rect Image::drawRect() const {
  const Rect r = rectTransform().rect();
  // Sizes of zero or less stop here, which keeps the divisions below valid.
  if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || r.width <= 0 ||
      r.height <= 0) {
    return r;
  }
  const float spriteAspect = sprite->rect.width / sprite->rect.height;
  const float rectAspect = r.width / r.height;
  Rect out = r;
  // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1: width stays, height becomes
  // 50, and pivot.y 0.5 raises y by 25.
  if (spriteAspect > rectAspect) {
    out.height = r.width / spriteAspect;
    out.y = r.y + (r.height - out.height) * rectTransform().pivot().y;
  } else {
    out.width = r.height * spriteAspect;
    out.x = r.x + (r.width - out.width) * rectTransform().pivot().x;
  }
  return out;
}

float Image::LayoutPreferredSize(int axis) const {
  if (!sprite) return 0;
  return axis == 0 ? sprite->rect.width : sprite->rect.height;
}

}  // namespace eng
