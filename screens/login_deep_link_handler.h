// The web sign-in's way back into the app: the Google or Apple page of the
// game's web host runs in a full-screen web view and ends by opening a
// "kesk2://" link, whose query fills the login form.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/json.h"
#include "engine/scene/ref.h"

namespace eng {
class GameObject;
}

// A sign-in result: the link's query as an ordered object of texts.
using SignInPayload = eng::Json;
using SignInSuccessCallback = std::function<void(const SignInPayload&)>;
using SignInFailedCallback = std::function<void(const std::string&)>;

// Static only; lives for the whole run. Links arrive on the main thread and
// everything here is touched only there.
//
// Each sign-in request registers a success and a failure callback for its
// provider; the provider's next result runs one of them and clears both, so
// a registration serves one result. A result that finds no callback is only
// kept (GetPlayerInfo).
class LoginDeepLinkHandler {
 public:
  LoginDeepLinkHandler() = delete;

  static constexpr const char* kWebViewObjectName = "KESK_Login_WebView";
  static constexpr const char* kUserAgent =
      "Mozilla/5.0 (Linux; Android 4.1.1; Galaxy Nexus Build/JRO03C) AppleWebKit/535.19 (KHTML, like Gecko) "
      "Chrome/18.0.1025.166 Mobile Safari/535.19";
  static constexpr float kShowDuration = 0.4f;
  static constexpr const char* kScheme = "kesk2";

  // Once, at start-up: listens for links and handles the launch link, if
  // the app was opened by one.
  static void ListenForDeepLinks();

  // Keep the callbacks (replacing earlier ones of the provider) and open the
  // provider's sign-in page.
  static void SignInWithGoogle(SignInSuccessCallback onSuccess, SignInFailedCallback onFailed);
  static void SignInWithApple(SignInSuccessCallback onSuccess, SignInFailedCallback onFailed);

  // The last payload of "google" or "apple"; null for another provider or
  // before any result.
  static SignInPayload GetPlayerInfo(std::string_view provider);

  // Opens the sign-in web view on `address`, closing an earlier one first.
  static void OpenSignInWebView(const std::string& address);
  static void CloseSignInWebView();

  // Parses a returned link and hands its result to the provider named by
  // "type". Links of another scheme or host, without a query or without
  // "type" change nothing; a repeated key is logged and dropped.
  static void OnDeepLinkActivated(const std::string& link);
  static void HandleGoogleSignIn(const SignInPayload& payload);
  static void HandleAppleSignIn(const SignInPayload& payload);

  // The game's web host without scheme or trailing slash ("tovalin.example"),
  // from the client configuration.
  static std::string WebHost();
  static std::string GoogleSignInUrl();
  static std::string AppleSignInUrl();

  // `link` with the values of personal keys (name, phone, email) in its
  // query masked, for the log.
  static std::string MaskLinkForLog(std::string_view link);
  // The payload as JSON with the personal values masked, for the log.
  static std::string MaskPayloadForLog(const SignInPayload& payload);

  // The object carrying the web view while it is open.
  static eng::GameObject* webViewObject();

  // Forgets payloads, callbacks and the web view (tests only).
  static void ResetForTests();

 private:
  static SignInPayload sGoogleSignInInfo;
  static SignInSuccessCallback sOnGoogleSignInSuccess;
  static SignInFailedCallback sOnGoogleSignInFailed;
  static SignInPayload sAppleSignInInfo;
  static SignInSuccessCallback sOnAppleSignInSuccess;
  static SignInFailedCallback sOnAppleSignInFailed;
  static eng::Ref<eng::GameObject> sWebViewObject;
};
