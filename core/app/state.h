// The base of every screen: the same entry (camera, colour, fade-in) and exit
// (fade-out, then the screen destroys itself) for all of them.
#pragma once

#include <string>

#include "core/app/state_config.h"
#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

// A screen's root component. The state manager adopts it from the screen's
// scene, calls StartState once, and later runs EndStateAnimation, which ends
// with the screen's object destroyed. Screens override the steps they need.
// Main thread only.
class State : public eng::Component {
 public:
  std::string StateName;
  eng::Ref<eng::Canvas> UICanvas;
  eng::Ref<eng::CanvasGroup> UICanvasGroup;
  eng::Color CameraColor{0.9254903f, 0.2666667f, 0.5058824f, 1.0f};
  static constexpr float FadeInDur = 0.25f;

  // The operations screens override, in their fixed order.
  // Entry with the switch's configuration; the base starts StartStateAnimation.
  virtual void InitState(StateConfigPtr config);
  // Fades the screen in, then OnCompleteStartAnimation.
  virtual eng::Routine StartStateAnimation();
  // Called once by the state manager: camera, background colour, InitState.
  virtual void StartState(eng::Camera* camera, StateConfigPtr config);
  virtual void OnCompleteStartAnimation();
  // Destroys the screen's object.
  virtual void EndState();

 protected:
  // The first-frame hook; left empty by every screen.
  void Start() override {}

 public:
  virtual void OnCompleteEndAnimation();
  // Fades the screen out, then OnCompleteEndAnimation and EndState.
  virtual eng::Routine EndStateAnimation();

  // Drives `ui`'s alpha from `start` to `end` over `duration` seconds, one
  // step a frame, ending exactly on `end`. Ends early when the group goes.
  static eng::Routine FadeCanvasGroup(eng::Ref<eng::CanvasGroup> ui, float start, float end, float duration);
  // Sets the canvas group's alpha at once.
  void FadeUI(float alpha);
};
