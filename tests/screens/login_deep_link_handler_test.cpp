// Returned sign-in links: parsing exactly as the pages write them, one-shot
// callbacks per provider, the web view's life, and the launch link.
#include "screens/login_deep_link_handler.h"

#include <gtest/gtest.h>

#include "engine/base/client_config.h"
#include "engine/platform/deep_links.h"
#include "engine/scene/game_object.h"
#include "engine/base/screen.h"
#include "engine/platform/web_view.h"
#include "login_fixture.h"

namespace {

// Feeds hand-written links to the static login link handler and checks what comes out: callbacks,
// the payload kept per provider, the web view object and log lines. RegisterGoogle opens a sign-in
// whose callbacks append to two vectors, so a test can count deliveries. Links go straight into
// OnDeepLinkActivated, except in the last test, where they travel through eng::DeepLinks and need
// ListenForDeepLinks first. The handler's state is static, which is why the base fixture resets it
// before and after each test.
class DeepLinkTest : public screentest::LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    // The host ends in a slash here, yet the page addresses expected below hold just one slash
    // between host and page name.
    ASSERT_TRUE(eng::ClientConfig::SetFromCommandLine("web_host", "https://tovalin.example/"));
  }
  void RegisterGoogle() {
    // Both callbacks capture the fixture, so the handler must not call them once the test is over.
    LoginDeepLinkHandler::SignInWithGoogle([this](const SignInPayload& p) { successes.push_back(p); },
                                           [this](const std::string& e) { failures.push_back(e); });
  }
  std::vector<SignInPayload> successes;
  std::vector<std::string> failures;
};

TEST_F(DeepLinkTest, OpensTheProviderPageInAFullScreenView) {
  RegisterGoogle();
  eng::GameObject* object = LoginDeepLinkHandler::webViewObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name(), "KESK_Login_WebView");
  auto* view = object->GetComponent<eng::WebView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->url(), "https://tovalin.example/kesk2-google-sign-in");
  EXPECT_EQ(view->GetUserAgent(), LoginDeepLinkHandler::kUserAgent);
  EXPECT_EQ(view->frame().width, static_cast<float>(eng::Screen::width()));
  EXPECT_TRUE(view->isVisible());
  // A second request replaces the first view.
  LoginDeepLinkHandler::SignInWithApple(nullptr, nullptr);
  host->Step();
  // The pointer comparison stands first so that the old view's url is read only while its object
  // is still the handler's current one.
  EXPECT_FALSE(object == LoginDeepLinkHandler::webViewObject() && view->url().find("google") != std::string::npos);
  EXPECT_EQ(LoginDeepLinkHandler::webViewObject()->GetComponent<eng::WebView>()->url(),
            "https://tovalin.example/kesk2-apple-sign-in");
}

TEST_F(DeepLinkTest, ParsesQueriesAsTheyStand) {
  struct Case {
    const char* name;
    const char* query;
    int successes;
    int failures;
    bool viewClosed;
    eng::Json payload;  // the success payload, when one
  };
  // A success or an error closes the view, and so does a type that matches no provider, such as
  // "Google", though it calls nobody. A repeated key or a missing type leaves the view open. Only
  // the first "=" splits an entry, so "name=a=b" gives name the value "a=b".
  const Case kCases[] = {
      {"three entries, no decoding", "type=google&name=Ann&email=a%40b.c", 1, 0, true,
       {{"type", "google"}, {"name", "Ann"}, {"email", "a%40b.c"}}},
      {"key without value", "type=google&flag", 1, 0, true, {{"type", "google"}, {"flag", ""}}},
      {"value with =", "type=google&name=a=b", 1, 0, true, {{"type", "google"}, {"name", "a=b"}}},
      {"error", "type=google&error=denied", 0, 1, true, nullptr},
      {"repeated key", "type=google&type=apple", 0, 0, false, nullptr},
      {"two empty pieces", "type=google&&", 0, 0, false, nullptr},
      {"case-sensitive type", "type=Google", 0, 0, true, nullptr},
      {"no type", "name=Ann", 0, 0, false, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    successes.clear();
    failures.clear();
    // Registers afresh for each case, since an earlier one may have used up the callbacks and
    // closed the view.
    RegisterGoogle();
    LoginDeepLinkHandler::OnDeepLinkActivated(std::string("kesk2://tovalin.example?") + c.query);
    host->Step();
    EXPECT_EQ(static_cast<int>(successes.size()), c.successes);
    EXPECT_EQ(static_cast<int>(failures.size()), c.failures);
    if (c.failures == 1) {
      EXPECT_EQ(failures[0], "denied");
    }
    if (c.successes == 1) {
      EXPECT_EQ(successes[0], c.payload);
    }
    EXPECT_EQ(LoginDeepLinkHandler::webViewObject() == nullptr, c.viewClosed);
  }
  // Checked once after the loop, so it shows that some query was logged as a parse error, not
  // which.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[LoginDeepLinkHandler] error on parse: "));
}

TEST_F(DeepLinkTest, IgnoresOtherLinks) {
  // Each link misses in one way: empty, no query, another host, another scheme, or the scheme in
  // capitals, which shows that case counts.
  const char* kLinks[] = {"", "kesk2://tovalin.example", "kesk2://other.example?type=google",
                          "https://tovalin.example?type=google", "KESK2://tovalin.example?type=google"};
  for (const char* link : kLinks) {
    SCOPED_TRACE(link);
    RegisterGoogle();
    LoginDeepLinkHandler::OnDeepLinkActivated(link);
    EXPECT_TRUE(successes.empty());
    EXPECT_NE(LoginDeepLinkHandler::webViewObject(), nullptr);
  }
}

TEST_F(DeepLinkTest, CallbacksServeOneResultPerProvider) {
  int apple = 0;
  LoginDeepLinkHandler::SignInWithApple([&](const SignInPayload&) { ++apple; }, nullptr);
  // This replaces the Apple web view but not the Apple callbacks, which still answer the link of
  // type apple further down.
  RegisterGoogle();
  LoginDeepLinkHandler::OnDeepLinkActivated("kesk2://tovalin.example?type=google&name=A");
  LoginDeepLinkHandler::OnDeepLinkActivated("kesk2://tovalin.example?type=google&name=B");
  EXPECT_EQ(successes.size(), 1u);
  EXPECT_EQ(LoginDeepLinkHandler::GetPlayerInfo("google")["name"], "B") << "the payload is still kept";
  EXPECT_EQ(apple, 0);
  LoginDeepLinkHandler::OnDeepLinkActivated("kesk2://tovalin.example?type=apple&name=C");
  EXPECT_EQ(apple, 1) << "google results leave the apple callbacks alone";
  EXPECT_TRUE(LoginDeepLinkHandler::GetPlayerInfo("other").is_null());
  // A malformed link keeps the callbacks for a later good one.
  RegisterGoogle();
  LoginDeepLinkHandler::OnDeepLinkActivated("kesk2://tovalin.example?type=google&type=google");
  LoginDeepLinkHandler::OnDeepLinkActivated("kesk2://tovalin.example?type=google&name=D");
  // The two are A and D: B came after the callback was spent, and the malformed link reached no
  // callback.
  EXPECT_EQ(successes.size(), 2u);
}

TEST_F(DeepLinkTest, DeliveredLinksAndTheLaunchLinkReachTheHandler) {
  eng::DeepLinks::RegisterAppScheme(LoginDeepLinkHandler::kScheme);  // as the app does before reading its command line
  // Set before ListenForDeepLinks, which handles a waiting launch link at once. No callback is
  // registered yet, so only the kept payload shows it.
  ASSERT_TRUE(eng::DeepLinks::SetLaunchLink("kesk2://tovalin.example?type=google&name=L"));
  LoginDeepLinkHandler::ListenForDeepLinks();
  EXPECT_EQ(LoginDeepLinkHandler::GetPlayerInfo("google")["name"], "L") << "handled at start-up";
  RegisterGoogle();
  ASSERT_TRUE(eng::DeepLinks::Open("kesk2://tovalin.example?type=google&name=Run&phone=555"));
  host->Steps(2);
  // One, not two: the launch link L is not replayed to callbacks registered after it.
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successes[0]["name"], "Run");
  EXPECT_FALSE(log().Contains("555")) << "personal values are masked in the log";
  EXPECT_TRUE(log().Contains("phone=***"));
}

}  // namespace
