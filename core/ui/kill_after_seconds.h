// Removes a scene object a while after it appears (or after a button asks),
// for pop-ups and effects that should not stay.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

// Main thread only. Every start of the countdown runs on its own; the first
// to expire destroys the object.
class KillAfterSeconds : public eng::Component {
 public:
  bool TriggerOnStart = true;
  // Game seconds: the countdown follows the time scale.
  float KillAfterT = 1;
  eng::Ref<eng::GameObject> ObjectToDestory;

  void TriggerCountDown();
  eng::Routine StartCountDown();

 protected:
  void Start() override;
};
