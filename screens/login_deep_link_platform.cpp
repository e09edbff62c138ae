// The platform side of the web sign-in: the full-screen web view the pages
// run in, and the subscription to the links that open the app.
#include "engine/platform/deep_links.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/base/screen.h"
#include "engine/platform/web_view.h"
#include "engine/scene/world.h"
#include "screens/login_deep_link_handler.h"

void LoginDeepLinkHandler::ListenForDeepLinks() {
  eng::DeepLinks::RegisterAppScheme(kScheme);
  eng::DeepLinks::deepLinkActivated().Add(nullptr, "LoginDeepLinkHandler::OnDeepLinkActivated",
                                          [](const std::string& link) { OnDeepLinkActivated(link); });
  const std::string& launch = eng::DeepLinks::absoluteURL();
  if (!launch.empty()) OnDeepLinkActivated(launch);
}

void LoginDeepLinkHandler::OpenSignInWebView(const std::string& address) {
  CloseSignInWebView();
  eng::World* world = eng::World::Current();
  if (world == nullptr) {
    eng::Log::Error("[LoginDeepLinkHandler] No running world to open the sign-in page in");
    return;
  }
  eng::GameObject* object = world->CreateObject(kWebViewObjectName);
  sWebViewObject = object;
  eng::WebView* view = object->AddComponent<eng::WebView>();
  view->SetFrame(eng::Rect{0, 0, static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())});
  eng::Log::Info("webView.GetUserAgent before: " + view->GetUserAgent());
  view->SetUserAgent(kUserAgent);
  eng::Log::Info("webView.GetUserAgent after: " + view->GetUserAgent());
  view->LoadURL(address);
  view->Show(false, eng::WebViewEdge::None, kShowDuration, nullptr);
}
