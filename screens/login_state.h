// The login screen: a new player types a user name, phone number and e-mail,
// creates the account and confirms it with the code the server sends; a web
// sign-in can fill the form.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app/state.h"
#include "core/net/api_request.h"
#include "engine/ui/input_field.h"
#include "engine/base/json.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// A screen (StateID LoginScreen), always opened without a configuration.
// Main thread only. Its requests run as routines of its own object, so they
// end with the screen and their handlers never run after it.
//
// One create or verify request at a time (the busy flag); while busy the
// create, submit, page and back operations do nothing. Code requests are not
// limited, and their reply clears the busy flag too.
class LoginState : public State {
 public:
  enum class LoginPage : int { None = -1, Home = 0, Login = 1, Verification = 2 };

  // Scene fields.
  std::vector<eng::Ref<eng::GameObject>> Pages;
  eng::Ref<eng::InputField> Login_UserName;
  eng::Ref<eng::InputField> Login_PhoneNumber;
  eng::Ref<eng::InputField> Login_Email;
  eng::Ref<eng::InputField> Verification_Code;
  eng::Ref<eng::TextLabel> HomeErrorText;
  eng::Ref<eng::TextLabel> LoginErrorText;
  eng::Ref<eng::TextLabel> VerificationErrorText;
  // Each object's name is a sign-in type of the server's switches.
  std::vector<eng::Ref<eng::GameObject>> LoginBtns;
  // The "or sign in with" caption over the sign-in buttons; shown only while
  // one of them is.
  eng::Ref<eng::GameObject> SignInCaption;

  static constexpr int kMinimumCodeLength = 6;
  static constexpr const char* kWebSignInFailedText = "Opps, something went wrong!\nPlease try again";

  void InitState(StateConfigPtr config) override;

  // Buttons.
  void AttemptLoginAccount();
  void RequestVerificationCode();
  void AttemptSubmitVerificationCode();
  void OpenLoginPg() { TogglePage(LoginPage::Login); }
  void TogglePage(LoginPage page);
  void OnBackBtnPressed();
  void AttemptToSignInGoogle();
  void AttemptToSignInApple();

  LoginPage pageIndex() const { return mPageIndex; }
  bool isBusy() const { return mIsBusy; }

 private:
  void UpdateLoginBtns();
  void OnSubmitLoginResult(const std::string& reply);
  void OnRequestVerificationCode(const std::string& reply);
  void OnSubmitVerificationResult(const std::string& reply);
  void ContinueToRules(const eng::Json& reply);
  void FillSignInInfo(const eng::Json& payload);
  void OnGoogleSignInSuccess(const eng::Json& payload);
  void OnAppleSignInSuccess(const eng::Json& payload);
  void OnGoogleSignInFailed(const std::string& error);
  void OnAppleSignInFailed(const std::string& error);
  // Sends a request on this screen's own object.
  void Send(ApiRequest request, eng::Json json, std::optional<eng::Json> placeholder,
            void (LoginState::*handler)(const std::string&));

  LoginPage mPageIndex = LoginPage::None;
  bool mIsBusy = false;
  std::string mEmail;
  std::string mUsername;
  std::string mPhoneNumber;
  std::string mToken;
};
