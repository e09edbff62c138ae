// Button looks: the shape, its shade and readable captions.
#include "core/ui/button_look.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/shape.h"

namespace look {
namespace {

float Luminance(eng::Color c) {
  auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace

float ContrastRatio(eng::Color a, eng::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

eng::Color ReadableOn(eng::Color background, eng::Color dark, eng::Color light) {
  if (background.a < 0.5f) return light;
  return ContrastRatio(light, background) >= ContrastRatio(dark, background) ? light : dark;
}

eng::Image* RoundedButtonImage(eng::GameObject* object, eng::Vec2 size, eng::Color color) {
  auto* shape = object->AddComponent<eng::ShapeImage>();
  shape->style.radius = std::min(kButtonRadius, std::min(size.x, size.y) / 2);
  shape->style.fill = eng::ShapeStyle::Fill::Vertical;
  shape->style.color = {255, 255, 255, 255};
  shape->style.color2 = {222, 222, 230, 255};
  shape->color = color;
  return shape;
}

}  // namespace look
