// The steady spin.
#include "core/ui/spin_ui.h"

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace {
// Speed 1 is a degree per frame at 60 frames a second.
constexpr float kDegreesPerSecondAtSpeedOne = 60.0f;
}  // namespace

void SpinUI::Update() {
  eng::GameObject* target = Parent.get();
  if (target == nullptr) return;
  const float degrees = static_cast<float>(eng::Time::deltaTime()) * kDegreesPerSecondAtSpeedOne * Speed;
  eng::RectTransform& rect = target->rectTransform();
  rect.SetLocalRotation(rect.localRotation() * eng::Quat::Euler(Direction * degrees));
}
