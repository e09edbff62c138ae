// The base screen's entry and exit.
#include "core/app/state.h"

#include "core/app/camera_background_setter.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

// Runs a screen from its first fade to its removal. StartState hands over the camera, asks for the
// background colour and calls InitState, which starts the fade-in; EndStateAnimation fades out and
// then destroys the object through EndState. Both fades share FadeCanvasGroup, and each completion
// call waits for its fade to end.
void State::InitState(StateConfigPtr /*config*/) {
  eng::Log::Info("Init state: " + StateName);
  StartRoutine(StartStateAnimation());
}

eng::Routine State::StartStateAnimation() {
  eng::Log::Info("Starting start state animation for state: " + StateName);
  co_await StartRoutine(FadeCanvasGroup(UICanvasGroup, 0, 1, FadeInDur));
  OnCompleteStartAnimation();
}

void State::StartState(eng::Camera* camera, StateConfigPtr config) {
  eng::Log::Info("Loaded state: " + StateName);
  if (camera != nullptr && UICanvas) UICanvas->worldCamera = camera;
  CameraBackgroundSetter::SetCameraColour(CameraColor);
  InitState(std::move(config));
}

void State::OnCompleteStartAnimation() { eng::Log::Info("Finished start state animation for state: " + StateName); }

// Removes the screen at once; for a fade first, run EndStateAnimation, which ends by calling this.
void State::EndState() {
  eng::Log::Info("End state: " + StateName);
  eng::Destroy(&gameObject());
}

void State::OnCompleteEndAnimation() { eng::Log::Info("Finished end state animation for state: " + StateName); }

eng::Routine State::EndStateAnimation() {
  // This routine may run on the state manager, so it can outlive the screen.
  eng::Ref<State> self(this);
  eng::Log::Info("Starting end state animation for state: " + StateName);
  co_await StartRoutine(FadeCanvasGroup(UICanvasGroup, 1, 0, FadeInDur));
  // The screen may have been destroyed during the wait, and the calls below would then use a dead
  // object.
  if (!self) co_return;
  OnCompleteEndAnimation();
  EndState();
}

eng::Routine State::FadeCanvasGroup(eng::Ref<eng::CanvasGroup> ui, float start, float end, float duration) {
  float t = 0;
  if (ui) ui->alpha = start;
  while (t < 1) {
    t = duration > 0 ? eng::Clamp01(t + static_cast<float>(eng::Time::deltaTime()) / duration) : 1.0f;
    // The group can vanish between two frames, so it is tested again on each pass before the
    // write.
    if (!ui) co_return;
    // Fading from 1 to 0, a t of 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
    ui->alpha = start + (end - start) * t;
    co_await eng::NextFrame();
  }
  if (ui) ui->alpha = end;
}

void State::FadeUI(float alpha) {
  if (UICanvasGroup) UICanvasGroup->alpha = alpha;
}
