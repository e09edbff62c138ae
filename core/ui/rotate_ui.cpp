// The swing loop.
#include "core/ui/rotate_ui.h"

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

// Swings Parent through world rotations, although the engine calls here set only local ones.
// WorldRotation multiplies the local turns up the parent chain, and SetWorldRotation takes the
// parents' share out again. Update advances the phase and applies the curve's angles through them.
eng::Quat RotateUI::WorldRotation(const eng::GameObject& object) {
  eng::Quat world = object.rectTransform().localRotation();
  for (const eng::GameObject* p = object.parent(); p != nullptr; p = p->parent()) {
    world = p->rectTransform().localRotation() * world;
  }
  return world;
}

void RotateUI::SetWorldRotation(eng::GameObject& object, eng::Quat rotation) {
  const eng::Quat parentWorld = object.parent() ? WorldRotation(*object.parent()) : eng::Quat::Identity();
  object.rectTransform().SetLocalRotation(parentWorld.inverse() * rotation);
}

void RotateUI::Update() {
  // A duration of 0 or less jumps straight to the end each frame.
  const float step = LoopDuration > 0 ? static_cast<float>(eng::Time::deltaTime()) / LoopDuration : 1.0f;
  mRotationT = eng::Clamp01(mRotationT + step);
  const float f = RotationCurve.Evaluate(mRotationT);
  const eng::Vec3 angles = StartRot + (EndRot - StartRot) * f;
  if (eng::GameObject* target = Parent.get()) SetWorldRotation(*target, eng::Quat::Euler(angles));
  // Reset only after the rotation is set, so the end pose gets its frame.
  if (mRotationT >= 1) mRotationT = 0;
}
