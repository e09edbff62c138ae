// The full-screen overlay shown while the game waits for its server: one at
// a time, faded in and out along a curve, with an optional time-out signal.
#pragma once

#include <functional>

#include "engine/base/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

enum class LoadingScreenState : int { In = 0, Idle = 1, Out = 2 };

// The root component of the template "Prefabs/UI/LoadingScreen". Main thread
// only. The overlay lives under the caller's parent and goes with it.
class LoadingScreen : public eng::Component {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/LoadingScreen";
  static constexpr float LoadingScreenInOutDruation = 0.5f;

  // The overlay that exists, or none.
  static eng::Ref<LoadingScreen> sActiveLoadingScreen;

  // Template fields.
  eng::Ref<eng::CanvasGroup> LoadingScreenCanvas;
  eng::AnimationCurve LoadingScreenCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);

  // The overlay on screen, unchanged, when there is one. Otherwise a new one
  // from the template under `parent`, reset with `timeout` seconds of full
  // display before `onTimeout` (0 or less: none), and started when `start`.
  // Returns nullptr only when the template cannot be built.
  static LoadingScreen* CreateNewLoadingScreen(eng::GameObject* parent, std::function<void()> onTimeout, bool start,
                                               float timeout);
  // Fades the overlay out (it then destroys itself); false when there is none.
  static bool StopLoadingScreen();
  // Destroys the overlay at once.
  static void EndLoadingScreen();
  // Registers the game's overlay template under kTemplatePath.
  static void RegisterTemplate();

  void ResetLoadingScreen(float timeout, std::function<void()> onTimeout);
  void StartLoadingScreen();
  void CancelLoadingScreen();

  LoadingScreenState state() const { return mState; }
  bool isActive() const { return mIsActive; }

 protected:
  void Update() override;

 private:
  void ShowProgress();

  LoadingScreenState mState = LoadingScreenState::Idle;
  float mAnimationT = 0;
  bool mIsActive = false;
  float mShownTime = 0;
  float mTimeout = -1;
  std::function<void()> mOnTimeout;
};
