// The log-out button: forgets the player on this device and opens the login.
#pragma once

#include "engine/scene/component.h"

class LogOutPlayer : public eng::Component {
 public:
  // Clears the saved settings (keeping the language), then asks for the
  // login screen.
  void LogOut();
};
