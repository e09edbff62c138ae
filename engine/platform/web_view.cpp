// The desktop web view: records pages and hands app links to the system.
#include "engine/platform/web_view.h"

#include <utility>

#include "engine/platform/deep_links.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/net/url_opener.h"
#include "engine/scene/world.h"

namespace eng {

// Records the page, frame and visibility of a view and passes addresses on. Loads and the page's
// own moves meet in Navigate, which separates app links from web addresses. A web address becomes
// pending and goes to the system browser at once if the view is visible, otherwise on the next
// Show. Update later runs the callback that Show or Hide stored.
const char* WebView::DefaultUserAgent() { return "Mozilla/5.0 (X11; Linux x86_64) TovalinWebView/" TOVALIN_VERSION; }

void WebView::SetFrame(const Rect& frame) {
  mFrame = frame;
  mUsesMargins = false;
}

void WebView::SetMargins(int left, int top, int right, int bottom) {
  mMargins[0] = left;
  mMargins[1] = top;
  mMargins[2] = right;
  mMargins[3] = bottom;
  // The flag alone tells which placement applies; frame() still returns the old rectangle.
  mUsesMargins = true;
}

bool WebView::SetUserAgent(std::string agent) {
  bool ok = !agent.empty();
  // Unsigned, so UTF-8 bytes from 0x80 up don't turn negative and fail the control character test.
  for (unsigned char c : agent) {
    if (c < 0x20 || c == 0x7f) ok = false;
  }
  if (!ok) {
    Log::Warning("[WebView] User agent refused: empty or with control characters");
    return false;
  }
  mUserAgent = std::move(agent);
  return true;
}

bool WebView::LoadURL(const std::string& url) { return Navigate(url, "asked to load"); }

bool WebView::Navigate(const std::string& url, const char* how) {
  const std::string name = gameObject().name();
  // Tested before normalizing, and returns early, so an app link changes neither mUrl nor the
  // history.
  if (DeepLinks::IsAppLink(url)) {
    Log::Info("[WebView] " + name + " " + how + " an app link; handing it to the system");
    return DeepLinks::Open(url);
  }
  std::string reason;
  auto address = NormalizeUrlForOpening(url, &reason);
  if (!address) {
    Log::Warning("[WebView] " + name + " " + how + " an address it cannot open (" + reason + ")");
    return false;
  }
  mUrl = *address;
  mHistory.push_back(mUrl);
  Log::Info("[WebView] " + name + " " + how + " " + mUrl);
  mBrowserPending = true;
  if (mVisible) OpenInBrowser();
  return true;
}

void WebView::OpenInBrowser() {
  // Cleared first, so hiding and showing the view again doesn't reopen the page.
  mBrowserPending = false;
  // The system browser comes back to us through the app link the page ends
  // with, just as the phone's view would hand it over.
  OpenURL(mUrl);
}

void WebView::Show(bool fade, WebViewEdge edge, float duration, std::function<void()> done) {
  StartTransition(true, fade, edge, duration, std::move(done));
}

void WebView::Hide(bool fade, WebViewEdge edge, float duration, std::function<void()> done) {
  StartTransition(false, fade, edge, duration, std::move(done));
}

void WebView::StartTransition(bool visible, bool /*fade*/, WebViewEdge /*edge*/, float duration,
                              std::function<void()> done) {
  mVisible = visible;
  if (mVisible && mBrowserPending) OpenInBrowser();
  mDone = std::move(done);
  // Visibility has already switched; the duration only delays the callback. Called at 12.0 s with
  // 0.5, it is due at 12.5; zero or a negative duration makes it due at the next Update.
  mDoneAt = world().clock().RealtimeSeconds() + (duration > 0 ? duration : 0);
}

void WebView::Update() {
  if (mDone && world().clock().RealtimeSeconds() >= mDoneAt) {
    // Moved out before the call, so the callback may itself call Show or Hide and the new mDone is
    // kept.
    auto done = std::move(mDone);
    mDone = nullptr;
    done();
  }
}

void WebView::OnDestroy() {
  mDone = nullptr;
  Log::Info("[WebView] " + gameObject().name() + " closed");
}

}  // namespace eng
