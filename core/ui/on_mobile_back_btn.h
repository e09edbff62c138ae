// Turns the phone's back key into a scene event, so a screen can close or go
// back when it is pressed.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"

// Main thread only. Raised in the frame the key goes down, not while held.
class OnMobileBackBtn : public eng::Component {
 public:
  eng::BoundEvent<> OnBackButtonPressed;

 protected:
  void Update() override;
};
