// Deep links: not received in this build, and the log says so.
#include "screens/login_deep_link_handler.h"

#include "engine/log.h"

void LoginDeepLinkHandler::ListenForDeepLinks() {
  eng::Log::Info("[LoginDeepLinkHandler] Deep links are not available in this build; web sign-in cannot return to the app");
}
