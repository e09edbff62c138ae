// Links that open the app: the web sign-in pages end by opening one with the
// game's own scheme, and the game reads the sign-in result from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/event.h"

namespace eng {

// The system's delivery of deep links. It hands over every link it gets, as
// it stands; which links mean something is the game's decision. Main thread
// only.
class DeepLinks {
 public:
  DeepLinks() = delete;

  // Raised on the main thread, on a frame after the link came, with the
  // absolute link text; once per link.
  static Event<const std::string&>& deepLinkActivated();

  // The link the app was launched with, then the latest link that came while
  // it ran; "" when there was none.
  static const std::string& absoluteURL();

  // The link the app was launched with ("--deep-link URL", or the link on
  // its own, the way the desktop's link handler starts the app); no event is
  // raised for it. Register the app's schemes first. Returns false, after a
  // warning, when the link is refused (control characters, or not of an app
  // scheme).
  static bool SetLaunchLink(const std::string& url);

  // The system opened the app with `url` while it runs: absoluteURL() is
  // `url` at once and the event follows on a later frame. Also how tests
  // inject a link. Empty text and text with control characters are refused
  // with a warning (returns false).
  static bool Open(std::string url);

  // The schemes the app is registered for ("kesk2"), so that a web view
  // hands such links to the system instead of loading them. Any case.
  static void RegisterAppScheme(std::string scheme);
  // True when `url` starts with a registered scheme followed by "://".
  static bool IsAppLink(std::string_view url);

  // Forgets the launch link, the schemes, pending deliveries and every
  // subscriber.
  static void ResetForTests();
};

}  // namespace eng
