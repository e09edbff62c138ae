// The desktop's stand-ins for the phone's share sheet, local notifications
// and native popups, switched on by the app (tests keep the doubles).
#pragma once

#include <optional>

namespace eng {

struct DesktopServiceOptions {
  // The app opened a window: due notifications and popups show as modal
  // panels over the game (see ModalDialogs), which runs on behind them.
  bool windowOpen = false;
  // --popup-answer N: every native popup is answered with button N without
  // showing anything (headless runs, scripted windowed runs). Unset: the
  // player answers on a panel when a window is open, else button 0.
  std::optional<int> popupAnswer;
};

// Called once by the app after the world and the data folder are set up.
// Main thread only.
class DesktopServices {
 public:
  DesktopServices() = delete;

  // Shares are copied into the data folder's "shared" folder; the
  // notification schedule is kept in the data folder and due ones are logged
  // (and shown on a panel with an OK button when a window is open); native
  // popups are answered as `options` says.
  static void Install(const DesktopServiceOptions& options);
};

}  // namespace eng
