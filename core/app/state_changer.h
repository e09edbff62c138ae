// A button's way to open a screen.
#pragma once

#include "core/app/state_id.h"
#include "engine/scene/component.h"

class StateChanger : public eng::Component {
 public:
  StateID state = StateID::LoginScreen;
  // Bound to the button: asks for `state` with no configuration.
  void ChangeState();
};
