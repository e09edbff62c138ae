// The web sign-in's way back into the app: deep links opening "kesk2://".
#pragma once

// This build receives no deep links; ListenForDeepLinks says so in the log.
class LoginDeepLinkHandler {
 public:
  LoginDeepLinkHandler() = delete;
  static void ListenForDeepLinks();
};
