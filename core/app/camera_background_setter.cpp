// Blending the camera background between the screens' colours.
#include "core/app/camera_background_setter.h"

#include "engine/scene/time.h"

// Keeps one setter on record and routes the static colour calls through it to its camera. A blend
// request that passes the guard runs as a routine on that setter, which reads the starting colour
// once and writes a new mix each frame. SetAsInatnace has to come first: with no instance claimed,
// both colour calls return silently.
eng::Ref<CameraBackgroundSetter> CameraBackgroundSetter::Instance;

void CameraBackgroundSetter::SetAsInatnace() {
  if (Instance && Instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  Instance = this;
}

void CameraBackgroundSetter::SetCameraColour(eng::Color colour) {
  CameraBackgroundSetter* setter = Instance.get();
  // During a blend this compares the mix shown right now, not the colour the blend is heading for.
  if (setter == nullptr || !setter->TargetCamera || setter->TargetCamera->backgroundColor == colour) return;
  setter->StartRoutine(ColourChangeAnimation(colour, ChangeDuration));
}

void CameraBackgroundSetter::SetCameraColourImeditate(eng::Color colour) {
  CameraBackgroundSetter* setter = Instance.get();
  if (setter == nullptr || !setter->TargetCamera || setter->TargetCamera->backgroundColor == colour) return;
  setter->TargetCamera->backgroundColor = colour;
}

eng::Routine CameraBackgroundSetter::ColourChangeAnimation(eng::Color target, float duration) {
  if (!Instance || !Instance->TargetCamera) co_return;
  eng::Ref<eng::Camera> camera = Instance->TargetCamera;
  const eng::Color start = camera->backgroundColor;
  float t = 0;
  while (t < 1 && camera) {
    // With a duration of 0.5 and frames of 0.1 s, t grows by 0.2 a frame; a duration of 0 or less
    // goes straight to 1 and avoids the division.
    t = duration > 0 ? eng::Clamp01(t + static_cast<float>(eng::Time::deltaTime()) / duration) : 1.0f;
    camera->backgroundColor = eng::Lerp(start, target, t);
    co_await eng::NextFrame();
  }
  if (camera) camera->backgroundColor = target;
}
