// The login screen's form, its three requests and the routing after a
// verified account.
#include "screens/login_state.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/net/credential_redaction.h"
#include "core/net/kesk_api_handler.h"
#include "core/text/localization_manager.h"
#include "core/ui/util.h"
#include "engine/base/client_config.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "screens/how_to_play_config.h"
#include "screens/login_deep_link_handler.h"

namespace {

// The sample token of a create request: seven digits.
constexpr int kSampleTokenMin = 1000000;
constexpr int kSampleTokenEnd = 9999999;

void SetLabel(const eng::Ref<eng::TextLabel>& label, const std::string& text) {
  if (eng::TextLabel* l = label.get()) l->text = text;
}

std::string FieldText(const eng::Ref<eng::InputField>& field) {
  const eng::InputField* f = field.get();
  return f != nullptr ? f->text() : std::string();
}

// A text member of a reply, "" when absent; other values as their text.
std::string TextMember(const eng::Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) return {};
  return eng::json::ToString(object[key]);
}

// "show_rules" as a flag: booleans, numbers (0 is false), null (false) and
// the texts "true"/"false" in any case. Anything else has no flag.
std::optional<bool> ShowRulesFlag(const eng::Json& value, std::string* error) {
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
    *error = "String was not recognized as a valid Boolean.";
    return std::nullopt;
  }
  if (value.is_boolean() || value.is_number() || value.is_null()) return eng::json::TryToBool(value, error);
  *error = "the value is " + std::string(value.type_name()) + ", not a flag";
  return std::nullopt;
}

}  // namespace

void LoginState::InitState(StateConfigPtr config) {
  eng::Log::Info("Init State: " + StateName);
  UpdateLoginBtns();
  TogglePage(LoginPage::Login);
  State::InitState(std::move(config));
}

void LoginState::UpdateLoginBtns() {
  bool anyShown = false;
  for (const eng::Ref<eng::GameObject>& button : LoginBtns) {
    if (eng::GameObject* b = button.get()) {
      b->SetActive(PlayerDataManager::ContainsAuthType(b->name()));
      anyShown = anyShown || b->activeSelf();
    }
  }
  // A caption leading to no buttons would only puzzle the player.
  if (eng::GameObject* caption = SignInCaption.get()) caption->SetActive(anyShown);
}

void LoginState::TogglePage(LoginPage page) {
  if (mIsBusy) return;
  mPageIndex = page;
  for (size_t i = 0; i < Pages.size(); ++i) {
    if (eng::GameObject* p = Pages[i].get()) p->SetActive(static_cast<int>(i) == static_cast<int>(page));
  }
}

void LoginState::Send(ApiRequest request, eng::Json json, std::optional<eng::Json> placeholder,
                      void (LoginState::*handler)(const std::string&)) {
  eng::Ref<LoginState> self(this);
  StartRoutine(KeskApiHandler::RequestDataCoroutine(request, std::move(json), std::move(placeholder),
                                                    [self, handler](const std::string& reply) {
                                                      if (LoginState* s = self.get()) (s->*handler)(reply);
                                                    }));
}

void LoginState::AttemptLoginAccount() {
  if (mIsBusy) return;
  mUsername = FieldText(Login_UserName);
  mPhoneNumber = FieldText(Login_PhoneNumber);
  mEmail = FieldText(Login_Email);

  const char* error = nullptr;
  if (mUsername.empty() || !Util::IsValidUsername(mUsername)) {
    error = "error_invalid_username";
  } else if (mPhoneNumber.empty()) {
    error = "error_invalid_phoneNumber";
  } else if (mEmail.empty() || !Util::IsValidEmail(mEmail)) {
    error = "error_invalid_email";
  }
  if (error != nullptr) {
    SetLabel(LoginErrorText, LocalizationManager::getLocalization(error));
    return;
  }

  mIsBusy = true;
  eng::Json payload = {{"username", mUsername}, {"phone_number", mPhoneNumber}, {"email", mEmail}};
  eng::Json sample = {{"token", std::to_string(eng::Random::Range(kSampleTokenMin, kSampleTokenEnd))},
                      {"username", mUsername}};
  Send(ApiRequest::LoginPlayer, std::move(payload), std::move(sample), &LoginState::OnSubmitLoginResult);
}

void LoginState::OnSubmitLoginResult(const std::string& reply) {
  eng::Log::Info("[Login.OnSubmitLoginResult] result: " + RedactCredentials(reply));
  mIsBusy = false;
  std::string parseError;
  const std::optional<eng::Json> result = eng::json::TryParseObject(reply, &parseError);
  if (!result) {
    eng::Log::Error("[Login.OnSubmitLoginResult] The reply is no JSON object: " + RedactParseError(parseError));
    return;
  }
  const std::string error = TextMember(*result, "error");
  if (!error.empty()) {
    SetLabel(LoginErrorText, error);
    eng::Log::Error("[Login.OnSubmitLoginResult] " + RedactCredentialsInText(error));
    return;
  }
  if (!result->contains("username") || !result->contains("token")) {
    eng::Log::Error("[Login.OnSubmitLoginResult] The reply lacks \"username\" or \"token\"");
    return;
  }
  PlayerDataManager::SetPlayerStats(reply);
  mUsername = TextMember(*result, "username");
  mToken = TextMember(*result, "token");
  if (PlayerDataManager::ContainsAuthType("v")) {
    OnSubmitVerificationResult(reply);
    return;
  }
  RequestVerificationCode();
  TogglePage(LoginPage::Verification);
}

void LoginState::RequestVerificationCode() {
  eng::Json payload = {
      {"token", mToken}, {"username", mUsername}, {"phone_number", mPhoneNumber}, {"email", mEmail}};
  Send(ApiRequest::RequestVerificationCode, std::move(payload), std::nullopt, &LoginState::OnRequestVerificationCode);
}

void LoginState::OnRequestVerificationCode(const std::string& reply) {
  eng::Log::Info("OnRequestVerificationCode: " + RedactCredentials(reply));
  mIsBusy = false;
  std::string parseError;
  std::optional<eng::Json> result = eng::json::TryParseObject(reply, &parseError);
  if (result) {
    for (const auto& [key, value] : result->items()) {
      if (value.is_object() || value.is_array()) {
        parseError = "the member \"" + key + "\" is not a text";
        result.reset();
        break;
      }
    }
  }
  if (!result) {
    eng::Log::Error("[RequestVerificationCode] failed to parse result[" + RedactCredentials(reply) +
                    "] with error: " + RedactParseError(parseError));
    return;
  }
  const std::string error = TextMember(*result, "error");
  const std::string message = TextMember(*result, "result");
  if (!error.empty()) {
    SetLabel(VerificationErrorText, error);
  } else if (!message.empty()) {
    SetLabel(VerificationErrorText, message);
  }
}

void LoginState::AttemptSubmitVerificationCode() {
  const eng::InputField* field = Verification_Code.get();
  if (field != nullptr && (field->isFocused() || field->touchScreenKeyboardVisible())) return;
  if (mIsBusy) return;
  const std::string code = FieldText(Verification_Code);
  if (!Util::IsValidNumberString(code) || static_cast<int>(code.size()) < kMinimumCodeLength) {
    SetLabel(VerificationErrorText, LocalizationManager::getLocalization("error_invalid_verificationCode"));
    return;
  }
  PlayerDataManager::SaveVerificationCode(code);
  mIsBusy = true;
  eng::Json payload = {{"token", mToken},
                       {"username", mUsername},
                       {"phone_number", mPhoneNumber},
                       {"email", mEmail},
                       {"verification_code", PlayerDataManager::GetVerificationCode()}};
  eng::Json sample = {{"token", mToken}, {"auth_token", eng::ClientConfig::DefaultAuthToken()}};
  Send(ApiRequest::SubmitVerificationCode, std::move(payload), std::move(sample),
       &LoginState::OnSubmitVerificationResult);
}

void LoginState::OnSubmitVerificationResult(const std::string& reply) {
  mIsBusy = false;
  std::string parseError;
  const std::optional<eng::Json> result = eng::json::TryParseObject(reply, &parseError);
  if (!result) {
    eng::Log::Error("[Login.OnSubmitVerificationResult] The reply is no JSON object: " + RedactParseError(parseError));
    return;
  }
  const std::string error = TextMember(*result, "error");
  if (!error.empty()) {
    SetLabel(VerificationErrorText, error);
    eng::Log::Error("[Login.OnSubmitVerificationResult] " + error);
    return;
  }
  PlayerDataManager::SetPlayerStats(reply);
  switch (PlayerDataManager::sShowState) {
    case ShowState::Lobby:
      StateManager::LoadState(StateID::Lobby, nullptr);
      break;
    case ShowState::Live:
    case ShowState::Gameover:
      StateManager::LoadState(StateID::Stats, nullptr);
      break;
    case ShowState::Pregame:
      ContinueToRules(*result);
      break;
  }
}

void LoginState::ContinueToRules(const eng::Json& reply) {
  if (reply.contains("show_rules")) {
    std::string error;
    const std::optional<bool> showRules = ShowRulesFlag(reply["show_rules"], &error);
    if (!showRules) {
      eng::Log::Error("Failed on parse ContinueToRules: " + error);
    } else if (!*showRules) {
      StateManager::LoadState(StateID::MainMenu, nullptr);
      return;
    }
  }
  auto config = std::make_shared<HowToPlayConfig>();
  config->ReturnState = StateID::MainMenu;
  config->Mode = HowToPlayMode::Tutorial;
  StateManager::LoadState(StateID::HowToPlay, config);
}

void LoginState::AttemptToSignInGoogle() {
  eng::Ref<LoginState> self(this);
  LoginDeepLinkHandler::SignInWithGoogle(
      [self](const SignInPayload& p) {
        if (LoginState* s = self.get()) s->OnGoogleSignInSuccess(p);
      },
      [self](const std::string& e) {
        if (LoginState* s = self.get()) s->OnGoogleSignInFailed(e);
      });
}

void LoginState::AttemptToSignInApple() {
  eng::Ref<LoginState> self(this);
  LoginDeepLinkHandler::SignInWithApple(
      [self](const SignInPayload& p) {
        if (LoginState* s = self.get()) s->OnAppleSignInSuccess(p);
      },
      [self](const std::string& e) {
        if (LoginState* s = self.get()) s->OnAppleSignInFailed(e);
      });
}

void LoginState::OnGoogleSignInSuccess(const eng::Json& payload) {
  eng::Log::Info("[Login.Google] success on sign in: " + LoginDeepLinkHandler::MaskPayloadForLog(payload));
  FillSignInInfo(payload);
}

void LoginState::OnAppleSignInSuccess(const eng::Json& payload) {
  eng::Log::Info("[Login.Apple] succes on sign in: " + LoginDeepLinkHandler::MaskPayloadForLog(payload));
  FillSignInInfo(payload);
}

void LoginState::OnGoogleSignInFailed(const std::string& error) {
  eng::Log::Error("[Login.Google] failed to sign in: " + error);
  SetLabel(HomeErrorText, kWebSignInFailedText);
}

void LoginState::OnAppleSignInFailed(const std::string& error) {
  eng::Log::Error("[Login.Apple] failed to sign in: " + error);
  SetLabel(HomeErrorText, kWebSignInFailedText);
}

void LoginState::FillSignInInfo(const eng::Json& payload) {
  auto fill = [&payload](const char* key, const eng::Ref<eng::InputField>& field, std::string& value) {
    if (!payload.is_object() || !payload.contains(key)) return;
    value = eng::json::ToString(payload[key]);
    if (eng::InputField* f = field.get()) f->SetText(value);
  };
  fill("name", Login_UserName, mUsername);
  fill("phone", Login_PhoneNumber, mPhoneNumber);
  fill("email", Login_Email, mEmail);
  TogglePage(LoginPage::Login);
}

void LoginState::OnBackBtnPressed() {
  if (mIsBusy || mPageIndex != LoginPage::Verification) return;
  TogglePage(LoginPage::Login);
}
