// Button looks: the shape, its shade and readable captions.
#include "core/ui/button_look.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/drop_shadow.h"
#include "engine/ui/shape.h"

namespace look {
namespace {

// Builds rounded button shapes with their shadows and picks caption colours by contrast.
// ReadableOn compares two ContrastRatio results, which rest on the relative luminance computed
// here. AddShadow reads its corner radius back from the shape on the object, so RoundedButtonImage
// has to run first for a rounded shadow.
float Luminance(eng::Color c) {
  auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace

float ContrastRatio(eng::Color a, eng::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21, and
  // equal colours give 1. Taking max over min makes the argument order irrelevant.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

eng::Color ReadableOn(eng::Color background, eng::Color dark, eng::Color light) {
  if (background.a < 0.5f) return light;
  return ContrastRatio(light, background) >= ContrastRatio(dark, background) ? light : dark;
}

eng::Image* RoundedButtonImage(eng::GameObject* object, eng::Vec2 size, eng::Color color) {
  auto* shape = object->AddComponent<eng::ShapeImage>();
  // Half the shorter side caps the radius: 300 by 100 gets 50, a full pill, while 300 by 200 keeps
  // 56.
  shape->style.radius = std::min(kButtonRadius, std::min(size.x, size.y) / 2);
  shape->style.fill = eng::ShapeStyle::Fill::Vertical;
  shape->style.color = {255, 255, 255, 255};
  shape->style.color2 = {222, 222, 230, 255};
  shape->color = color;
  return shape;
}

eng::DropShadow* AddShadow(eng::GameObject* object, Lift lift) {
  if (!object) return nullptr;
  float radius = 0;
  if (const auto* shape = object->GetComponent<eng::ShapeImage>()) {
    const eng::Vec2 size = object->rectTransform().sizeDelta();
    radius = std::min(shape->style.radius, std::min(size.x, size.y) / 2);
  }
  const bool card = lift == Lift::Card;
  return eng::DropShadow::Add(*object, radius, card ? 30.0f : 14.0f, card ? 16.0f : 10.0f,
                              eng::Color{0.02f, 0.01f, 0.08f, card ? 0.45f : 0.40f});
}

}  // namespace look
