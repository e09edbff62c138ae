// Message boxes on the desktop: how notifications that come due and the
// native popups reach a player sitting at the window.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

// SDL's modal message boxes. Each call blocks the frame loop until the player
// answers, so only the app calls them, and only while its window is open
// (never in tests or headless runs). Main thread only.
class DesktopMessageBox {
 public:
  DesktopMessageBox() = delete;

  // Shows `text` with an OK button. False (logged) when SDL cannot show it.
  static bool ShowInfo(const std::string& title, const std::string& text);
  // Shows `message` with `buttons` (at least one) and returns the index of
  // the pressed one. Return is the first button's key, Escape and closing the
  // box press the last one. nullopt (logged) when there are no buttons or SDL
  // cannot show the box.
  static std::optional<int> Choose(const std::string& title, const std::string& message,
                                   const std::vector<std::string>& buttons);
};

}  // namespace eng
