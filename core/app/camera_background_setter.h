// The one owner of the main camera's background colour: screens ask it to
// blend the background to their colour.
#pragma once

#include "engine/scene/camera.h"
#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

// One instance, claimed at start-up. Main thread only. A blend does not stop
// one already running: the one started last ends last, with its target.
class CameraBackgroundSetter : public eng::Component {
 public:
  static eng::Ref<CameraBackgroundSetter> Instance;
  eng::Ref<eng::Camera> TargetCamera;
  static constexpr float ChangeDuration = 0.5f;

  // Claims Instance; a later claimant destroys its whole object.
  void SetAsInatnace();
  // Blends the camera to `colour` over ChangeDuration when Instance and its
  // camera exist and the camera shows another colour; else does nothing.
  static void SetCameraColour(eng::Color colour);
  // Same conditions; sets the colour at once.
  static void SetCameraColourImeditate(eng::Color colour);
  // The blend itself; ends early when the camera goes.
  static eng::Routine ColourChangeAnimation(eng::Color target, float duration);
};
