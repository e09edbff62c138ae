// The "LoginScreen" scene: the create-account page with the web sign-in
// buttons, and the verification page, laid out for a phone in portrait.
#include "core/text/localization_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "screens/login_state.h"
#include "screens/screen_scenes.h"
#include "screens/ui_factory.h"

namespace {

using eng::TextAnchor;
using eng::Vec2;
using L = LocalizationManager;

constexpr Vec2 kFieldSize{820, 120};
constexpr Vec2 kWideButton{820, 140};
const eng::Color kBackground{0.23f, 0.12f, 0.45f, 1};
const eng::Color kGoogle{1, 1, 1, 1};
const eng::Color kApple{0.05f, 0.05f, 0.08f, 1};

eng::GameObject* MakePage(eng::GameObject* parent, const char* name) {
  eng::GameObject* page = parent->CreateChild(name);
  ui::Stretch(page);
  page->SetActive(false);
  return page;
}

// Binds a button to one of the screen's operations, through a handle, so a
// press after the screen went does nothing.
std::function<void()> Call(eng::Ref<LoginState> screen, void (LoginState::*op)()) {
  return [screen, op] {
    if (LoginState* s = screen.get()) (s->*op)();
  };
}

}  // namespace

void RegisterLoginScreenScene() {
  eng::SceneRegistry::Register("LoginScreen", [](eng::Scene& scene) {
    ui::ScreenRoot root = ui::MakeScreenRoot(scene, "LoginScreen");
    auto* state = root.object->AddComponent<LoginState>();
    state->StateName = "LoginScreen";
    state->UICanvas = root.canvas;
    state->UICanvasGroup = root.group;
    state->CameraColor = kBackground;
    const eng::Ref<LoginState> screen(state);

    eng::Image* backdrop = ui::Panel(root.object, "Backdrop", {0, 0}, {1080, 1920}, kBackground);
    ui::Stretch(&backdrop->gameObject());
    ui::Label(root.object, "Title", "TOVALIN", {0, 760}, {1000, 180}, 140, TextAnchor::MiddleCenter, ui::kAccent);
    ui::Label(root.object, "Tagline", L::getLocalization("login_tagline"), {0, 640}, {960, 100}, 44);

    // Home: no operation of the screen shows it; it keeps the page numbers.
    eng::GameObject* home = MakePage(root.object, "Home");
    ui::Label(home, "Welcome", L::getLocalization("login_tagline"), {0, 0}, {900, 200}, 50);

    eng::GameObject* login = MakePage(root.object, "Login");
    ui::Panel(login, "Card", {0, 0}, {940, 1120}, ui::kPanel);
    ui::Label(login, "Header", L::getLocalization("login_create_header"), {0, 490}, {860, 90}, 56,
              TextAnchor::MiddleCenter, ui::kAccent);
    state->Login_UserName = ui::Field(login, "UserName", L::getLocalization("login_username"), {0, 360}, kFieldSize);
    state->Login_PhoneNumber =
        ui::Field(login, "PhoneNumber", L::getLocalization("login_phone"), {0, 215}, kFieldSize);
    state->Login_Email = ui::Field(login, "Email", L::getLocalization("login_email"), {0, 70}, kFieldSize);
    state->LoginErrorText =
        ui::Label(login, "LoginError", "", {0, -40}, {860, 80}, 34, TextAnchor::MiddleCenter, ui::kError);
    ui::MakeButton(login, "CreateBtn", L::getLocalization("login_create_button"), {0, -150}, kWideButton,
                   ui::kAccent, Call(screen, &LoginState::AttemptLoginAccount));
    eng::TextLabel* orCaption = ui::Label(login, "Or", L::getLocalization("login_or"), {0, -255}, {860, 60}, 34);
    state->SignInCaption = &orCaption->gameObject();
    eng::Button* google = ui::MakeButton(login, "google", L::getLocalization("login_google"), {0, -340},
                                         {820, 110}, kGoogle, Call(screen, &LoginState::AttemptToSignInGoogle));
    eng::Button* apple = ui::MakeButton(login, "apple", L::getLocalization("login_apple"), {0, -470}, {820, 110},
                                        kApple, Call(screen, &LoginState::AttemptToSignInApple), ui::kPaper);
    state->LoginBtns = {&google->gameObject(), &apple->gameObject()};
    state->HomeErrorText =
        ui::Label(login, "HomeError", "", {0, -620}, {900, 110}, 34, TextAnchor::MiddleCenter, ui::kError);

    eng::GameObject* verify = MakePage(root.object, "Verification");
    ui::Panel(verify, "Card", {0, 80}, {940, 900}, ui::kPanel);
    ui::Label(verify, "Header", L::getLocalization("login_verify_header"), {0, 440}, {860, 90}, 56,
              TextAnchor::MiddleCenter, ui::kAccent);
    ui::Label(verify, "Hint", L::getLocalization("login_verify_hint"), {0, 330}, {860, 120}, 36);
    eng::InputField* code = ui::Field(verify, "Code", L::getLocalization("login_verify_code"), {0, 190}, kFieldSize,
                                      eng::InputField::ContentType::IntegerNumber);
    code->characterLimit = 12;
    state->Verification_Code = code;
    state->VerificationErrorText =
        ui::Label(verify, "VerificationError", "", {0, 80}, {860, 80}, 34, TextAnchor::MiddleCenter, ui::kError);
    ui::MakeButton(verify, "SubmitBtn", L::getLocalization("login_verify_submit"), {0, -40}, kWideButton,
                   ui::kAccent, Call(screen, &LoginState::AttemptSubmitVerificationCode));
    ui::MakeButton(verify, "ResendBtn", L::getLocalization("login_verify_resend"), {0, -190}, {820, 110},
                   ui::kPaper, Call(screen, &LoginState::RequestVerificationCode));
    ui::MakeButton(verify, "BackBtn", L::getLocalization("login_back"), {0, -310}, {820, 100}, ui::kPanel,
                   Call(screen, &LoginState::OnBackBtnPressed), ui::kPaper);

    state->Pages = {home, login, verify};
  });
}
