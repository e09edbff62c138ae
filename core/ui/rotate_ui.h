// A swinging decoration: turns an element between two rotations along a
// curve, over and over.
#pragma once

#include "engine/base/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"

// Each frame moves the loop phase by the frame time over LoopDuration and
// sets Parent's world rotation from the curve; the frame that reaches the end
// shows the curve's end, the next starts over. Main thread only.
class RotateUI : public eng::Component {
 public:
  eng::AnimationCurve RotationCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  float LoopDuration = 1;
  eng::Ref<eng::GameObject> Parent;
  eng::Vec3 StartRot{0, 0, 0};
  eng::Vec3 EndRot{0, 0, 0};

  float rotationT() const { return mRotationT; }

  // Gives `object` the world rotation `rotation`, whatever its parents' turn.
  static void SetWorldRotation(eng::GameObject& object, eng::Quat rotation);
  static eng::Quat WorldRotation(const eng::GameObject& object);

 protected:
  void Update() override;

 private:
  float mRotationT = 0;
};
