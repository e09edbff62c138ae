// The login screen: the form's checks, the create, code and verify requests
// against the stand-in backend, the routing that follows, the "v" sign-in and
// the form filled by a web sign-in.
#include "screens/login_state.h"

#include <gtest/gtest.h>

#include "core/data/player_data_manager.h"
#include "core/ui/chained_input_field_handler.h"
#include "engine/ui/canvas.h"
#include "engine/base/client_config.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input.h"
#include "engine/base/screen.h"
#include "engine/ui/ui_system.h"
#include "login_fixture.h"

namespace {

using Page = LoginState::LoginPage;
using P = PlayerDataManager;
using L = LocalizationManager;

// Plays a user at the login screen and checks the error labels, the current page, the stored
// player data and the log. SetUp loads the scene and initialises its LoginState; a test then fills
// the fields, calls an Attempt method and pumps frames until the reply is in. Tests that need real
// answers start a backend process first and take the verification code from its log. Where the app
// goes next is read from the "Load the state: " log line, and SignUp wraps that whole path for the
// tests that need an account.
class LoginTest : public screentest::LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    eng::Scene* scene = host->world().LoadFirstScene("LoginScreen");
    ASSERT_NE(scene, nullptr);
    login = scene->root(0)->GetComponent<LoginState>();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use login without
    // checking it first.
    ASSERT_NE(login, nullptr);
    login->InitState(nullptr);
  }

  void Type(const std::string& name, const std::string& phone, const std::string& email) {
    login->Login_UserName->SetText(name);
    login->Login_PhoneNumber->SetText(phone);
    login->Login_Email->SetText(email);
  }
  std::string LoginError() const { return login->LoginErrorText->text; }
  std::string VerificationError() const { return login->VerificationErrorText->text; }
  // Relies on the exact wording of the log line, and covers everything logged so far in the test,
  // not just the last action.
  bool Sent(const std::string& request) { return log().Contains("Post request " + request + " from Api"); }

  // Creates the account through the form and confirms it with the code from
  // the backend's log; returns the first screen asked for afterwards.
  std::string SignUp(const std::string& name) {
    Type(name, "555 0100", name + "@mail.example");
    // Counted before the attempt so that a second sign-up in one test waits for its own line. With
    // one line already logged, the wait ends at two.
    const int codes = log().Count("OnRequestVerificationCode: ");
    login->AttemptLoginAccount();
    // The player reads the code once the app says it was sent.
    if (!PumpUntil([&] { return log().Count("OnRequestVerificationCode: ") > codes; })) return "no code";
    EXPECT_EQ(login->pageIndex(), Page::Verification);
    login->Verification_Code->SetText(CodeFromBackendLog(name));
    login->AttemptSubmitVerificationCode();
    // Marks the end of the log so that the search below skips the routing line of an earlier
    // sign-up.
    const int from = static_cast<int>(log().lines().size());
    if (!PumpUntil([&] { return log().IndexOf("Load the state: ", from) >= 0; })) return "no routing";
    const std::string& line = log().lines()[static_cast<size_t>(log().IndexOf("Load the state: ", from))].text;
    // Cuts off the 16 characters of the prefix, so "Load the state: HowToPlay" returns
    // "HowToPlay".
    return line.substr(std::string("Load the state: ").size());
  }

  // A handle: a screen replaced under a test fails it instead of crashing it.
  eng::Ref<LoginState> login;
};

TEST_F(LoginTest, OpensOnTheLoginPage) {
  EXPECT_EQ(login->pageIndex(), Page::Login);
  // Page 1 is the login page; exactly one of the three may be active.
  EXPECT_FALSE(login->Pages[0]->activeSelf());
  EXPECT_TRUE(login->Pages[1]->activeSelf());
  EXPECT_FALSE(login->Pages[2]->activeSelf());
  EXPECT_TRUE(log().Contains("Init State: LoginScreen"));
}

TEST_F(LoginTest, FormChecksInOrderAndSendNothingOnFailure) {
  struct Case {
    const char* name;
    const char* user;
    const char* phone;
    const char* email;
    const char* term;
  };
  // The checks run in the order user name, phone, e-mail, and the first failure sets the label.
  // "ann lee" with both other fields empty therefore reports the user name. The phone only has to
  // be non-empty: "call me" passes it and the empty e-mail is reported instead.
  const Case kCases[] = {
      {"empty user name", "", "555", "a@b.io", "error_invalid_username"},
      {"user name starting with a digit", "1ann", "555", "a@b.io", "error_invalid_username"},
      {"user name with a space", "ann lee", "555", "a@b.io", "error_invalid_username"},
      {"only the first failure shows", "ann lee", "", "", "error_invalid_username"},
      {"empty phone", "ann", "", "a@b.io", "error_invalid_phoneNumber"},
      {"letters pass as a phone; empty e-mail", "ann", "call me", "", "error_invalid_email"},
      {"e-mail without @", "ann", "555", "ann.example", "error_invalid_email"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Type(c.user, c.phone, c.email);
    login->AttemptLoginAccount();
    EXPECT_EQ(LoginError(), L::getLocalization(c.term));
    // If a lookup merely handed back its key, the comparison above would still hold; this one
    // rules that out.
    EXPECT_NE(LoginError(), c.term) << "the term has a text";
    EXPECT_FALSE(login->isBusy());
  }
  EXPECT_FALSE(Sent("LoginPlayer"));
}

TEST_F(LoginTest, CodeChecks) {
  struct Case {
    const char* code;
    bool accepted;
  };
  // A code needs at least six characters, all of them digits. Seven digits pass as well, so the
  // form sets no upper limit and leaves the verdict to the server.
  const Case kCases[] = {{"12345", false}, {"123 456", false}, {"12a456", false}, {"", false},
                         {"000000", true},  {"1234567", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    // Cleared because the label keeps the text of the previous case, which would spoil the
    // comparison with an empty string.
    login->VerificationErrorText->text = "";
    login->Verification_Code->SetText(c.code);
    login->AttemptSubmitVerificationCode();
    EXPECT_EQ(login->isBusy(), c.accepted);
    EXPECT_EQ(VerificationError(), c.accepted ? "" : L::getLocalization("error_invalid_verificationCode"));
    if (c.accepted) {
      // An accepted code is stored in the player data as soon as it is submitted, before any
      // reply.
      EXPECT_EQ(P::GetVerificationCode(), c.code);
      // The request fails on the unused default address; the reply clears the flag.
      ASSERT_TRUE(PumpUntil([&] { return !login || !login->isBusy(); }));
      // The wait also ends when the handle goes empty, so this tells a reply from a lost screen.
      // Without the wait the next case would find the screen busy and its submit would be ignored.
      ASSERT_TRUE(login) << "the login screen was replaced";
    }
  }
}

TEST_F(LoginTest, SubmitIsIgnoredWhileTheCodeFieldHasFocus) {
  // "12" is too short and would normally set the error label, so an empty label proves that the
  // submit stopped before the check.
  login->Verification_Code->SetText("12");
  login->Verification_Code->ActivateInputField();
  login->AttemptSubmitVerificationCode();
  EXPECT_EQ(VerificationError(), "");
  EXPECT_FALSE(login->isBusy());
}

TEST_F(LoginTest, SignInButtonsFollowTheServerSwitches) {
  struct Case {
    std::map<std::string, bool> auth;
    bool google;
    bool apple;
  };
  // A provider missing from the map counts as switched off, and "sms" has no bearing on these two
  // buttons.
  const Case kCases[] = {{{}, false, false},
                         {{{"google", true}}, true, false},
                         {{{"google", false}, {"apple", true}}, false, true},
                         {{{"google", true}, {"apple", true}, {"sms", true}}, true, true}};
  for (const Case& c : kCases) {
    // Set before InitState, which is where the buttons read the switches. The same screen is
    // initialised again for each case, so the third must also hide the Google button that the
    // second showed.
    P::sAuthTypes = c.auth;
    login->InitState(nullptr);
    EXPECT_EQ(login->LoginBtns[0]->activeSelf(), c.google);
    EXPECT_EQ(login->LoginBtns[1]->activeSelf(), c.apple);
    ASSERT_TRUE(login->SignInCaption);
    EXPECT_EQ(login->SignInCaption->activeSelf(), c.google || c.apple) << "the caption goes with its buttons";
  }
}

TEST_F(LoginTest, CreateCodeAndVerifyRouteByShowRules) {
  StartBackend("pregame");
  EXPECT_EQ(SignUp("ann"), "HowToPlay") << "a first verification shows the rules";
  EXPECT_TRUE(Sent("RequestVerificationCode"));
  EXPECT_FALSE(P::GetAuthToken().empty());
  EXPECT_EQ(P::GetUserName(false), "ann");
  // The same account on a new device: the rules were shown already.
  login->TogglePage(Page::Login);
  // The same name with the same phone and e-mail is let in again. ServerErrorIsShownAsSent shows
  // the refusal when those details differ.
  EXPECT_EQ(SignUp("ann"), "MainMenu");
  // No credential reached the log.
  for (const auto& line : log().lines()) {
    ASSERT_EQ(line.text.find(P::GetAuthToken()), std::string::npos) << line.text;
    // If no code were found the search text would be empty, and find reports an empty text at
    // position 0, so the check fails rather than passing for nothing.
    ASSERT_EQ(line.text.find(CodeFromBackendLog("ann")), std::string::npos) << line.text;
  }
}

TEST_F(LoginTest, ThePlayerTypesTheFormAndTheCodeThroughTheChainedFields) {
  StartBackend("pregame");
  eng::Screen::SetSize(1080, 1920);
  eng::UiSystem::Install(host->world());
  host->RunFor(1);  // the entry fade
  // Turns the object's position into a screen point through the camera of its canvas, or with no
  // camera if it has no canvas. Press and release fall in separate frames, so the UI sees both.
  auto tap = [&](const eng::GameObject& object) {
    const eng::Canvas* canvas = object.GetComponentInParent<eng::Canvas>();
    const eng::Vec2 at = eng::RectTransformUtility::WorldToScreenPoint(canvas ? canvas->worldCamera.get() : nullptr,
                                                                       object.rectTransform().position());
    eng::Input::InjectTouch(0, eng::TouchPhase::Began, at);
    host->Step();
    eng::Input::InjectTouch(0, eng::TouchPhase::Ended, at);
    host->Step();
  };
  // Sends one character a frame, so a field that passes the focus on can do so before the next
  // character arrives. The extra frame at the end does the same for the last one.
  auto type = [&](const std::string& text) {
    for (const char c : text) {
      eng::Input::InjectText(std::string(1, c));
      host->Step();
    }
    host->Step();
  };

  // Name, return, the ten digits of the phone (which move on to the e-mail).
  tap(login->Login_UserName->gameObject());
  type("gus\r");
  type("5550100199");
  // Nothing taps the e-mail field, so if the tenth digit had not moved the focus, the address
  // would be typed into the wrong field.
  ASSERT_TRUE(login->Login_Email->isFocused());
  type("gus@mail.example");
  tap(*login->gameObject().Find("Login/CreateBtn"));
  ASSERT_TRUE(PumpUntil([&] { return !CodeFromBackendLog("gus").empty(); }));
  ASSERT_EQ(login->pageIndex(), Page::Verification);

  // The code goes into the real field and shows one digit a box.
  tap(login->Verification_Code->gameObject());
  const std::string code = CodeFromBackendLog("gus");
  type(code);
  auto* boxes = login->gameObject().Find("Verification/CodeBoxes")->GetComponent<ChainedInputFieldHandler>();
  // Box i shows digit i: with the code 123456, box 0 holds 1 and box 5 holds 6.
  for (size_t i = 0; i < boxes->Fields.size(); ++i) EXPECT_EQ(boxes->Fields[i]->text(), code.substr(i, 1)) << i;
  // Done typing: the keyboard goes (a tap elsewhere), then the submit.
  tap(*login->gameObject().Find("Verification/Header"));
  // A submit is ignored while this field has focus, so the tap on the button below depends on it.
  EXPECT_FALSE(login->Verification_Code->isFocused());
  EXPECT_FALSE(boxes->CaratObject->activeSelf());
  const int from = static_cast<int>(log().lines().size());
  tap(*login->gameObject().Find("Verification/SubmitBtn"));
  ASSERT_TRUE(PumpUntil([&] { return log().IndexOf("Load the state: ", from) >= 0; }));
  EXPECT_EQ(P::GetUserName(false), "gus");
  // Input is held in static state, so it is cleared here for the tests that follow.
  eng::Input::Reset();
}

TEST_F(LoginTest, RoutesByThePhaseAfterVerification) {
  struct Case {
    const char* phase;
    const char* screen;
  };
  // These accounts are new too, yet none is sent to HowToPlay as in pregame: the phase of the show
  // outranks the first-time rules.
  const Case kCases[] = {{"lobby", "Lobby"}, {"live", "Stats"}, {"gameover", "Stats"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.phase);
    StartBackend(c.phase);
    login->TogglePage(Page::Login);
    // A separate name for each phase, such as bo_lobby, keeps the code lookup in the log from
    // matching another round's account.
    EXPECT_EQ(SignUp(std::string("bo_") + c.phase), c.screen);
  }
}

TEST_F(LoginTest, ServerErrorIsShownAsSent) {
  StartBackend("pregame");
  EXPECT_EQ(SignUp("cy"), "HowToPlay");
  login->TogglePage(Page::Login);
  // Takes the existing name with a different phone and e-mail, which the form accepts and only the
  // backend can refuse.
  Type("cy", "555 0199", "other@mail.example");
  login->AttemptLoginAccount();
  EXPECT_TRUE(login->isBusy());
  login->AttemptLoginAccount();  // ignored while busy
  ASSERT_TRUE(PumpUntil([&] { return !login || !login->isBusy(); }));
  ASSERT_TRUE(login) << "the login screen was replaced";
  EXPECT_EQ(LoginError(), "That user name is taken");
  EXPECT_EQ(login->pageIndex(), Page::Login);
  // The attempt made while busy would have made it three.
  EXPECT_EQ(log().Count("Post request LoginPlayer from Api"), 2) << "one for the first sign-up, one here";
}

TEST_F(LoginTest, WrongCodeIsShownOnTheVerificationPage) {
  StartBackend("pregame");
  Type("dee", "555", "dee@mail.example");
  login->AttemptLoginAccount();
  // The backend logs the code before its reply arrives, and a submit while busy is ignored.
  // The code request's own reply must be in too: it clears the busy flag and
  // writes its result into the same label, even while a verify is in flight.
  ASSERT_TRUE(PumpUntil([&] {
    return !login->isBusy() && !CodeFromBackendLog("dee").empty() && log().Contains("OnRequestVerificationCode: ");
  }));
  const std::string right = CodeFromBackendLog("dee");
  // Picks a code that is certain to be wrong but still has six digits, so it passes the form's own
  // check and the refusal comes from the backend.
  login->Verification_Code->SetText(right == "000000" ? "111111" : "000000");
  login->AttemptSubmitVerificationCode();
  ASSERT_TRUE(PumpUntil([&] { return !login || !login->isBusy(); }));
  ASSERT_TRUE(login) << "the login screen was replaced";
  EXPECT_EQ(VerificationError(), "Invalid verification code");
  EXPECT_EQ(login->pageIndex(), Page::Verification);
  login->OnBackBtnPressed();
  EXPECT_EQ(login->pageIndex(), Page::Login);
}

TEST_F(LoginTest, InstantSignInRoutesWithoutACode) {
  StartBackend("pregame");
  // Needs the running backend, since Admin posts to its port.
  Admin({{"show", {{"instant_verify", true}}}});
  // The switches are written straight into the player data. "v" is the one that goes with signing
  // in without a code.
  P::sAuthTypes = {{"sms", true}, {"v", true}};
  Type("eve", "555", "eve@mail.example");
  login->AttemptLoginAccount();
  ASSERT_TRUE(PumpUntil([&] { return log().Contains("Load the state: "); }));
  EXPECT_TRUE(log().Contains("Load the state: HowToPlay"));
  EXPECT_FALSE(Sent("RequestVerificationCode"));
  EXPECT_NE(login->pageIndex(), Page::Verification);
  EXPECT_FALSE(P::GetAuthToken().empty());
}

TEST_F(LoginTest, WebSignInFillsTheForm) {
  // No scheme and no trailing slash this time, unlike in the link tests; the view must open all
  // the same.
  ASSERT_TRUE(eng::ClientConfig::SetFromCommandLine("web_host", "tovalin.example"));
  Type("typed", "555 7", "typed@mail.example");
  login->AttemptToSignInGoogle();
  ASSERT_NE(LoginDeepLinkHandler::webViewObject(), nullptr);
  // The link carries only an e-mail, so the typed name and phone must survive. The address arrives
  // undecoded, with %40 still in place of the @ sign.
  LoginDeepLinkHandler::OnDeepLinkActivated("kesk2://tovalin.example?type=google&email=ann%40mail.example");
  EXPECT_EQ(login->Login_Email->text(), "ann%40mail.example");
  EXPECT_EQ(login->Login_UserName->text(), "typed");
  EXPECT_EQ(login->Login_PhoneNumber->text(), "555 7");
  EXPECT_EQ(login->pageIndex(), Page::Login);
  EXPECT_EQ(LoginDeepLinkHandler::webViewObject(), nullptr);
  EXPECT_FALSE(log().Contains("ann%40mail.example")) << "personal data stays out of the log";

  login->AttemptToSignInApple();
  LoginDeepLinkHandler::OnDeepLinkActivated("kesk2://tovalin.example?type=apple&error=denied");
  // The player sees a general message, while the provider's reason, "denied", goes to the log
  // alone.
  EXPECT_EQ(login->HomeErrorText->text, "Opps, something went wrong!\nPlease try again");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[Login.Apple] failed to sign in: denied"));
}

}  // namespace
