// The in-app web view the web sign-in pages run in, full screen over the game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/base/rect.h"

namespace eng {

enum class WebViewEdge { None, Top, Left, Bottom, Right };

// A web view on a scene object; it lives until its object (or it) is
// destroyed. The desktop has no embedded browser: the view draws nothing;
// each page it loads is opened once in the system browser (OpenURL) as soon
// as the view is shown, or at once when it already shows. A link of a
// scheme the app is registered for (DeepLinks::RegisterAppScheme), whether
// loaded or navigated to by the page, is handed to DeepLinks as the system
// would, and the view stays on its page. Main thread only.
class WebView : public Component {
 public:
  // The agent a new view reports until SetUserAgent.
  static const char* DefaultUserAgent();

  // Where the view sits, in screen pixels from the top left. Setting the
  // frame replaces margins, and margins replace the frame.
  void SetFrame(const Rect& frame);
  const Rect& frame() const { return mFrame; }
  void SetMargins(int left, int top, int right, int bottom);
  bool usesMargins() const { return mUsesMargins; }
  // Left, top, right, bottom.
  const int* margins() const { return mMargins; }

  const std::string& GetUserAgent() const { return mUserAgent; }
  // Refuses (with a warning) an empty agent or one with control characters.
  bool SetUserAgent(std::string agent);

  // Opens `url`: a web address (http or https) becomes the page; an app link
  // goes to DeepLinks; anything else is refused with a warning and the page
  // stays. Returns true when the address was taken by one of the two.
  bool LoadURL(const std::string& url);
  // The page on show ("" before any), and every page loaded, oldest first.
  const std::string& url() const { return mUrl; }
  const std::vector<std::string>& history() const { return mHistory; }

  // Shows or hides the view; `done` (may be empty) runs once `duration`
  // seconds of real time have passed, on a frame. A later Show or Hide
  // replaces a pending `done` without running it.
  void Show(bool fade, WebViewEdge edge, float duration, std::function<void()> done);
  void Hide(bool fade, WebViewEdge edge, float duration, std::function<void()> done);
  bool isVisible() const { return mVisible; }

  // The page itself navigates to `url` (a script, a redirect, a tapped link),
  // handled as LoadURL. For tests and the desktop demo.
  bool NavigateForTests(const std::string& url) { return Navigate(url, "navigated"); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  bool Navigate(const std::string& url, const char* how);
  void OpenInBrowser();
  void StartTransition(bool visible, bool fade, WebViewEdge edge, float duration, std::function<void()> done);

  Rect mFrame;
  int mMargins[4] = {0, 0, 0, 0};
  bool mUsesMargins = false;
  std::string mUserAgent = DefaultUserAgent();
  std::string mUrl;
  std::vector<std::string> mHistory;
  bool mVisible = false;
  bool mBrowserPending = false;  // a page loaded that the browser has not been given yet
  std::function<void()> mDone;
  double mDoneAt = 0;
};

}  // namespace eng
