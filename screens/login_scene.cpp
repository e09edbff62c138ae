// The "LoginScreen" scene: the create-account page with the web sign-in
// buttons, and the verification page, laid out for a phone in portrait.
#include "core/text/localization_manager.h"
#include "core/ui/card_fitter.h"
#include "core/ui/chained_input_field_handler.h"
#include "core/ui/chained_input_field_helper.h"
#include "core/ui/hyper_link_text.h"
#include "core/ui/input_text_formatter.h"
#include "core/ui/open_url.h"
#include "core/time/show_event_pinger.h"
#include "core/ui/show_status_notice.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "screens/login_state.h"
#include "screens/screen_scenes.h"
#include "screens/ui_factory.h"

namespace {

using eng::TextAnchor;
using eng::Vec2;
using L = LocalizationManager;

constexpr Vec2 kFieldSize{820, 120};
constexpr int kCodeBoxes = 6;
constexpr float kCodeBoxWidth = 110;
constexpr float kCodeBoxGap = 24;
// The phone mask's "#" count: a longer number would not show.
constexpr int kPhoneDigits = 10;
constexpr Vec2 kWideButton{820, 140};
const eng::Color kBackground{0.23f, 0.12f, 0.45f, 1};
const eng::Color kGoogle{1, 1, 1, 1};
const eng::Color kApple{0.05f, 0.05f, 0.08f, 1};
const eng::Color kQuiet{1, 1, 1, 0.14f};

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

// Gives `field` the typing focus, as a tap on it would.
void Select(eng::InputField* field) {
  if (eng::UiSystem* ui = eng::UiSystem::Current()) {
    ui->SetSelected(field);
  } else {
    field->ActivateInputField();
  }
}

// The focus moves at the end of the frame: the key that asked for the move
// was typed this frame, and the next field must not take it too.
eng::Routine SelectAtEndOfFrame(eng::Ref<eng::InputField> field) {
  co_await eng::EndOfFrame();
  if (eng::InputField* f = field.get()) Select(f);
}

std::function<void()> Focus(eng::Ref<LoginState> screen, eng::Ref<eng::InputField> field) {
  return [screen, field] {
    if (LoginState* s = screen.get()) s->StartRoutine(SelectAtEndOfFrame(field));
  };
}

// Key events of `field`, watched from `page` so they are read before the
// field takes the frame's typing.
ChainedInputFieldHelper* WatchKeys(eng::GameObject* page, eng::InputField* field) {
  auto* helper = page->AddComponent<ChainedInputFieldHelper>();
  helper->ActiveInputField = field;
  const eng::Ref<ChainedInputFieldHelper> self(helper);
  field->onValueChanged.AddPersistentListener(helper, [self](const std::string&) {
    if (ChainedInputFieldHelper* h = self.get()) h->HandleHitMaxInput();
  });
  return helper;
}

// Hides a field's own text, for a field whose text another widget draws.
void HideOwnText(eng::InputField* field) {
  if (eng::TextLabel* text = field->textComponent.get()) text->color.a = 0;
}

// The phone number as typed, drawn through the phone mask over the field.
void MaskPhoneField(eng::InputField* phone) {
  HideOwnText(phone);
  phone->characterLimit = kPhoneDigits;
  eng::TextLabel* shown = ui::Label(&phone->gameObject(), "Masked", "", {0, 0}, kFieldSize, 40,
                                    TextAnchor::MiddleLeft, ui::kInk);
  ui::Stretch(&shown->gameObject(), 30, 0, 30, 0);
  shown->richText = false;
  auto* formatter = phone->gameObject().AddComponent<InputTextFormatter>();
  formatter->Input = phone;
  formatter->Output = shown;
  const eng::Ref<InputTextFormatter> self(formatter);
  phone->onValueChanged.AddPersistentListener(formatter, [self](const std::string&) {
    if (InputTextFormatter* f = self.get()) f->UpdateLabel();
  });
}

// The code-entry row: one box per digit over the real code field, which
// takes the taps and the typing, and a drawn caret.
void ChainCodeBoxes(eng::GameObject* page, eng::InputField* code) {
  HideOwnText(code);
  if (eng::TextLabel* hint = code->placeholder.get()) hint->text.clear();
  if (eng::Graphic* back = code->targetGraphic.get()) back->color.a = 0;
  eng::GameObject* row = ui::Box(page, "CodeBoxes", code->gameObject().rectTransform().anchoredPosition(), kFieldSize);
  row->SetSiblingIndex(code->gameObject().siblingIndex());
  auto* handler = row->AddComponent<ChainedInputFieldHandler>();
  handler->MainInputField = code;
  const float step = kCodeBoxWidth + kCodeBoxGap;
  const float first = -step * (kCodeBoxes - 1) / 2.0f;
  for (int i = 0; i < kCodeBoxes; ++i) {
    eng::InputField* box = ui::Field(row, "Box" + std::to_string(i), "", {first + step * static_cast<float>(i), 0},
                                     {kCodeBoxWidth, kFieldSize.y});
    box->SetInteractable(false);
    // The boxes only show the digits; they must not look switched off.
    box->disabledColor = box->normalColor;
    box->targetGraphic->raycastTarget = false;
    if (eng::TextLabel* text = box->textComponent.get()) {
      text->alignment = TextAnchor::MiddleCenter;
      text->fontSize = 56;
      ui::Stretch(&text->gameObject());
    }
    handler->Fields.emplace_back(box);
  }
  eng::Image* caret = ui::Panel(row, "Caret", {first, 0}, {6, 70}, ui::kInk);
  caret->raycastTarget = false;
  handler->CaratObject = &caret->gameObject();
  const eng::Ref<ChainedInputFieldHandler> self(handler);
  code->onValueChanged.AddPersistentListener(handler, [self](const std::string&) {
    if (ChainedInputFieldHandler* h = self.get()) h->UpdateFields();
  });
}

// A main button standing over its card, with a shadow under it.
eng::Button* Raised(eng::Button* button) {
  ui::DropShadowUnder(&button->gameObject(), look::Lift::Button);
  return button;
}

// The line under the form that links our terms and conditions.
void TermsLine(eng::GameObject* page) {
  eng::TextLabel* terms = ui::Label(page, "Terms", L::getLocalization("login_terms"), {0, -760}, {960, 90}, 32);
  terms->raycastTarget = true;
  auto* links = terms->gameObject().AddComponent<HyperLinkText>();
  links->URLColor = ui::kAccent;
  links->URLTags.push_back({"{terms}", "login_terms_link", OpenURL::DefaultURL()});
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
    ui::Label(root.object, "Title", "TOVALIN", {0, 760}, {1000, 180}, ui::type::kHero, TextAnchor::MiddleCenter, ui::kAccent)
        ->font = "Display";
    ui::Label(root.object, "Tagline", L::getLocalization("login_tagline"), {0, 640}, {960, 100}, 44);
    // The show status is polled here too, so a backend that answers late
    // still fills the screen in; the notice says so while it does not.
    root.object->AddComponent<ShowEventPinger>();
    auto* notice = root.object->AddComponent<ShowStatusNotice>();
    notice->NoticeLabel = ui::Label(root.object, "ShowStatusNotice", "", {0, 900}, {1000, 60}, 36);

    // Home: no operation of the screen shows it; it keeps the page numbers.
    eng::GameObject* home = MakePage(root.object, "Home");
    ui::Label(home, "Welcome", L::getLocalization("login_tagline"), {0, 0}, {900, 200}, 50);

    eng::GameObject* login = MakePage(root.object, "Login");
    eng::Image* loginCard = ui::Panel(login, "Card", {0, 0}, {940, 1120}, ui::kPanel);
    ui::DropShadowUnder(&loginCard->gameObject());
    ui::Label(login, "Header", L::getLocalization("login_create_header"), {0, 490}, {860, 90}, 56,
              TextAnchor::MiddleCenter, ui::kAccent);
    state->Login_UserName = ui::Field(login, "UserName", L::getLocalization("login_username"), {0, 360}, kFieldSize);
    state->Login_PhoneNumber =
        ui::Field(login, "PhoneNumber", L::getLocalization("login_phone"), {0, 215}, kFieldSize);
    state->Login_Email = ui::Field(login, "Email", L::getLocalization("login_email"), {0, 70}, kFieldSize);
    state->LoginErrorText =
        ui::Label(login, "LoginError", "", {0, -40}, {860, 80}, 34, TextAnchor::MiddleCenter, ui::kError);
    eng::Button* create = Raised(ui::MakeButton(login, "CreateBtn", L::getLocalization("login_create_button"),
                                                {0, -150}, kWideButton, ui::kAccent,
                                                Call(screen, &LoginState::AttemptLoginAccount)));
    eng::TextLabel* orCaption = ui::Label(login, "Or", L::getLocalization("login_or"), {0, -255}, {860, 60}, 34);
    state->SignInCaption = &orCaption->gameObject();
    eng::Button* google = ui::MakeButton(login, "google", L::getLocalization("login_google"), {0, -340},
                                         {820, 110}, kGoogle, Call(screen, &LoginState::AttemptToSignInGoogle));
    eng::Button* apple = ui::MakeButton(login, "apple", L::getLocalization("login_apple"), {0, -470}, {820, 110},
                                        kApple, Call(screen, &LoginState::AttemptToSignInApple), ui::kPaper);
    Raised(google);
    Raised(apple);
    state->LoginBtns = {&google->gameObject(), &apple->gameObject()};
    // Without the web sign-in buttons the card ends under the create button.
    loginCard->gameObject().AddComponent<CardFitter>()->Contents = {
        &create->gameObject(), &orCaption->gameObject(), &google->gameObject(), &apple->gameObject()};
    state->HomeErrorText =
        ui::Label(login, "HomeError", "", {0, -620}, {900, 110}, 34, TextAnchor::MiddleCenter, ui::kError);
    TermsLine(login);

    // Return or a full phone number moves on to the next field; a backspace
    // in an empty field goes back to the one before.
    const eng::Ref<eng::InputField> name = state->Login_UserName, phone = state->Login_PhoneNumber,
                                    email = state->Login_Email;
    MaskPhoneField(phone.get());
    WatchKeys(login, name.get())->OnEnter.AddPersistentListener(state, Focus(screen, phone));
    ChainedInputFieldHelper* phoneKeys = WatchKeys(login, phone.get());
    phoneKeys->OnEnter.AddPersistentListener(state, Focus(screen, email));
    phoneKeys->OnMaxInput.AddPersistentListener(state, Focus(screen, email));
    phoneKeys->OnBackspaceInEmptyField.AddPersistentListener(state, Focus(screen, name));
    WatchKeys(login, email.get())->OnBackspaceInEmptyField.AddPersistentListener(state, Focus(screen, phone));

    eng::GameObject* verify = MakePage(root.object, "Verification");
    ui::DropShadowUnder(&ui::Panel(verify, "Card", {0, 40}, {940, 980}, ui::kPanel)->gameObject());
    ui::Label(verify, "Header", L::getLocalization("login_verify_header"), {0, 440}, {860, 90}, 56,
              TextAnchor::MiddleCenter, ui::kAccent);
    ui::Label(verify, "Hint", L::getLocalization("login_verify_hint"), {0, 330}, {860, 120}, 36);
    eng::InputField* code = ui::Field(verify, "Code", L::getLocalization("login_verify_code"), {0, 190}, kFieldSize,
                                      eng::InputField::ContentType::IntegerNumber);
    code->characterLimit = 12;
    state->Verification_Code = code;
    ChainCodeBoxes(verify, code);
    state->VerificationErrorText =
        ui::Label(verify, "VerificationError", "", {0, 80}, {860, 80}, 34, TextAnchor::MiddleCenter, ui::kError);
    Raised(ui::MakeButton(verify, "SubmitBtn", L::getLocalization("login_verify_submit"), {0, -40}, kWideButton,
                          ui::kAccent, Call(screen, &LoginState::AttemptSubmitVerificationCode)));
    Raised(ui::MakeButton(verify, "ResendBtn", L::getLocalization("login_verify_resend"), {0, -190}, {820, 110},
                          ui::kPaper, Call(screen, &LoginState::RequestVerificationCode)));
    // A quiet way back: a light pill on the card, not a second card colour.
    ui::MakeButton(verify, "BackBtn", L::getLocalization("login_back"), {0, -320}, {820, 100}, kQuiet,
                   Call(screen, &LoginState::OnBackBtnPressed), ui::kPaper);

    state->Pages = {home, login, verify};
  });
}
