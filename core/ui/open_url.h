// A button that opens one fixed web page (by default our terms and
// conditions) in the player's browser.
#pragma once

#include <string>

#include "engine/scene/component.h"

// Main thread only.
class OpenURL : public eng::Component {
 public:
  // The terms and conditions on the game's web site (a deployment setting).
  static std::string DefaultURL();

  std::string URL = DefaultURL();

  // Bound to the button. Returns whether the browser was asked to open it.
  bool TryAndOpenURL();
};
