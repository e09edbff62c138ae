// Parsing the returned sign-in links and handing each result to its provider's
// one-shot callbacks.
#include "screens/login_deep_link_handler.h"

#include <exception>
#include <set>
#include <utility>

#include "engine/base/client_config.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"

SignInPayload LoginDeepLinkHandler::sGoogleSignInInfo;
SignInSuccessCallback LoginDeepLinkHandler::sOnGoogleSignInSuccess;
SignInFailedCallback LoginDeepLinkHandler::sOnGoogleSignInFailed;
SignInPayload LoginDeepLinkHandler::sAppleSignInInfo;
SignInSuccessCallback LoginDeepLinkHandler::sOnAppleSignInSuccess;
SignInFailedCallback LoginDeepLinkHandler::sOnAppleSignInFailed;
eng::Ref<eng::GameObject> LoginDeepLinkHandler::sWebViewObject;

namespace {

constexpr const char* kMasked = "***";

// The sign-in pages put the player's details under these keys; they stay out
// of the log.
bool IsPersonalKey(std::string_view key) { return key == "name" || key == "phone" || key == "email"; }

// Splits at every `separator`, keeping empty pieces.
std::vector<std::string_view> SplitAll(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string MaskQuery(std::string_view query) {
  std::string out;
  bool first = true;
  for (std::string_view piece : SplitAll(query, '&')) {
    if (!first) out += '&';
    first = false;
    const size_t eq = piece.find('=');
    if (eq != std::string_view::npos && IsPersonalKey(piece.substr(0, eq))) {
      out.append(piece.substr(0, eq + 1));
      out += kMasked;
    } else {
      out.append(piece);
    }
  }
  return out;
}

struct ParseError {
  std::string description;
};

}  // namespace

std::string LoginDeepLinkHandler::WebHost() {
  std::string host = eng::ClientConfig::WebHost();
  // The setting may be written as a whole address; the links use the bare host.
  const size_t scheme = host.find("://");
  if (scheme != std::string::npos) host.erase(0, scheme + 3);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

std::string LoginDeepLinkHandler::GoogleSignInUrl() { return "https://" + WebHost() + "/kesk2-google-sign-in"; }
std::string LoginDeepLinkHandler::AppleSignInUrl() { return "https://" + WebHost() + "/kesk2-apple-sign-in"; }

std::string LoginDeepLinkHandler::MaskLinkForLog(std::string_view link) {
  const size_t q = link.find('?');
  if (q == std::string_view::npos) return std::string(link);
  return std::string(link.substr(0, q + 1)) + MaskQuery(link.substr(q + 1));
}

std::string LoginDeepLinkHandler::MaskPayloadForLog(const SignInPayload& payload) {
  if (!payload.is_object()) return eng::json::Dump(payload);
  eng::Json masked = eng::Json::object();
  for (const auto& [key, value] : payload.items()) masked[key] = IsPersonalKey(key) ? eng::Json(kMasked) : value;
  return eng::json::Dump(masked);
}

void LoginDeepLinkHandler::SignInWithGoogle(SignInSuccessCallback onSuccess, SignInFailedCallback onFailed) {
  sOnGoogleSignInSuccess = std::move(onSuccess);
  sOnGoogleSignInFailed = std::move(onFailed);
  OpenSignInWebView(GoogleSignInUrl());
}

void LoginDeepLinkHandler::SignInWithApple(SignInSuccessCallback onSuccess, SignInFailedCallback onFailed) {
  sOnAppleSignInSuccess = std::move(onSuccess);
  sOnAppleSignInFailed = std::move(onFailed);
  OpenSignInWebView(AppleSignInUrl());
}

SignInPayload LoginDeepLinkHandler::GetPlayerInfo(std::string_view provider) {
  if (provider == "google") return sGoogleSignInInfo;
  if (provider == "apple") return sAppleSignInInfo;
  return nullptr;
}

eng::GameObject* LoginDeepLinkHandler::webViewObject() { return sWebViewObject.get(); }

void LoginDeepLinkHandler::CloseSignInWebView() {
  if (eng::GameObject* view = sWebViewObject.get()) eng::Destroy(view);
  sWebViewObject.reset();
}

void LoginDeepLinkHandler::OnDeepLinkActivated(const std::string& link) {
  eng::Log::Info("[LoginDeepLinkHandler] Recieved following info: " + MaskLinkForLog(link));
  if (link.empty()) return;

  const size_t q = link.find('?');
  const int parts = q == std::string::npos ? 1 : 2;
  eng::Log::Info("data lenght: " + std::to_string(parts));
  const std::string prefix = std::string(kScheme) + "://" + WebHost();
  if (parts != 2 || link.compare(0, prefix.size(), prefix) != 0) return;

  const std::string query = link.substr(q + 1);
  eng::Log::Info("Got the following payload from deep link: " + MaskQuery(query));

  try {
    SignInPayload payload = eng::Json::object();
    for (std::string_view piece : SplitAll(query, '&')) {
      const size_t eq = piece.find('=');
      const std::string key(piece.substr(0, eq));
      const std::string value = eq == std::string_view::npos ? std::string() : std::string(piece.substr(eq + 1));
      if (payload.contains(key)) throw ParseError{"the key \"" + key + "\" occurs more than once"};
      payload[key] = value;
    }
    if (!payload.contains("type")) return;
    const std::string type = payload["type"].get<std::string>();
    if (type == "google") {
      HandleGoogleSignIn(payload);
    } else if (type == "apple") {
      HandleAppleSignIn(payload);
    }
    CloseSignInWebView();
  } catch (const ParseError& e) {
    eng::Log::Error("[LoginDeepLinkHandler] error on parse: " + e.description);
  } catch (const std::exception& e) {
    // A callback that fails must not take the link delivery down with it.
    eng::Log::Error(std::string("[LoginDeepLinkHandler] error on parse: ") + e.what());
  }
}

namespace {

void HandleSignIn(const SignInPayload& payload, SignInPayload& info, SignInSuccessCallback& onSuccess,
                  SignInFailedCallback& onFailed) {
  info = payload;
  const std::string error = payload.contains("error") ? eng::json::ToString(payload["error"]) : std::string();
  // Taken off before they run: each registration serves one result, even
  // when the callback signs in again.
  SignInSuccessCallback success = std::exchange(onSuccess, nullptr);
  SignInFailedCallback failed = std::exchange(onFailed, nullptr);
  if (error.empty()) {
    if (success) success(payload);
  } else if (failed) {
    failed(error);
  }
}

}  // namespace

void LoginDeepLinkHandler::HandleGoogleSignIn(const SignInPayload& payload) {
  HandleSignIn(payload, sGoogleSignInInfo, sOnGoogleSignInSuccess, sOnGoogleSignInFailed);
}

void LoginDeepLinkHandler::HandleAppleSignIn(const SignInPayload& payload) {
  HandleSignIn(payload, sAppleSignInInfo, sOnAppleSignInSuccess, sOnAppleSignInFailed);
}

void LoginDeepLinkHandler::ResetForTests() {
  CloseSignInWebView();
  sGoogleSignInInfo = nullptr;
  sAppleSignInInfo = nullptr;
  sOnGoogleSignInSuccess = nullptr;
  sOnGoogleSignInFailed = nullptr;
  sOnAppleSignInSuccess = nullptr;
  sOnAppleSignInFailed = nullptr;
}
