/*
 * Drives a WebView inside a test host and checks what becomes of each address it is given. A web
 * address becomes the current page, an app link goes to the DeepLinks listener on a later host
 * step, and an address of another kind is refused and leaves the page alone. Host time also moves
 * the show animation, so a test must step or run the host before it reads a delayed result. The
 * main-thread queue, DeepLinks and the URL launcher are shared by the whole process, so they are
 * reset or replaced around tests.
 */
#include "engine/platform/web_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/deep_links.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/test_host.h"
#include "engine/net/url_opener.h"

namespace {

using eng::DeepLinks;
using eng::WebView;

class WebViewTest : public ::testing::Test {
 protected:
  // The resets come first so that nothing from an earlier test reaches this one. The listener
  // captures this fixture and writes to links, so it must not outlive the fixture; TearDown resets
  // DeepLinks for that reason.
  void SetUp() override {
    eng::MainThreadQueue::ResetForTests();
    DeepLinks::ResetForTests();
    DeepLinks::RegisterAppScheme("kesk2");
    DeepLinks::deepLinkActivated().Add(nullptr, "record", [this](const std::string& url) { links.push_back(url); });
    view = host.CreateObject("KESK_Login_WebView")->AddComponent<WebView>();
  }
  void TearDown() override {
    DeepLinks::ResetForTests();
    eng::MainThreadQueue::ResetForTests();
  }
  eng::TestHost host;
  WebView* view = nullptr;
  std::vector<std::string> links;
};

TEST_F(WebViewTest, NavigationToAnAppLinkDeliversItOnceAndKeepsThePage) {
  ASSERT_TRUE(view->LoadURL("https://tovalin.example/kesk2-google-sign-in"));
  const std::string link = "kesk2://tovalin.example?type=google&name=Ann&email=a%40b.c";
  ASSERT_TRUE(view->NavigateForTests(link));
  // NavigateForTests has already accepted the link, but listeners hear of it only during the next
  // host step.
  EXPECT_TRUE(links.empty());
  host.Step();
  EXPECT_EQ(links, (std::vector<std::string>{link}));
  EXPECT_EQ(DeepLinks::absoluteURL(), link);
  EXPECT_EQ(view->url(), "https://tovalin.example/kesk2-google-sign-in");
  EXPECT_EQ(view->history().size(), 1u);
  // Further steps would show a link that stayed queued and was delivered again.
  host.Steps(3);
  EXPECT_EQ(links.size(), 1u);
}

TEST_F(WebViewTest, OnlyWebAddressesBecomePages) {
  struct Case {
    const char* name;
    const char* url;
    bool taken;
    const char* page;
  };
  // The rows share one view and run in order: a refused row expects the address that the "www" row
  // left behind.
  const Case cases[] = {
      {"https", "https://tovalin.example/a", true, "https://tovalin.example/a"},
      {"www", "www.tovalin.example", true, "https://www.tovalin.example"},
      {"javascript", "javascript:alert(1)", false, "https://www.tovalin.example"},
      {"file", "file:///etc/passwd", false, "https://www.tovalin.example"},
      {"unregistered scheme", "kesk3://x", false, "https://www.tovalin.example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(view->LoadURL(c.url), c.taken);
    EXPECT_EQ(view->url(), c.page);
  }
  // Links arrive on a step, so without this one the empty list would prove nothing.
  host.Step();
  EXPECT_TRUE(links.empty());
}

TEST_F(WebViewTest, UserAgentFrameAndShow) {
  EXPECT_EQ(view->GetUserAgent(), WebView::DefaultUserAgent());
  const std::string agent = "Mozilla/5.0 (Linux; Android 4.1.1) Mobile Safari/535.19";
  EXPECT_TRUE(view->SetUserAgent(agent));
  // A value with a line break is refused whole, and the agent set before it stays.
  EXPECT_FALSE(view->SetUserAgent("bad\r\nX-Injected: 1"));
  EXPECT_EQ(view->GetUserAgent(), agent);

  view->SetMargins(1, 2, 3, 4);
  EXPECT_TRUE(view->usesMargins());
  // The later call wins: setting a frame ends the use of margins.
  view->SetFrame({0, 0, 1080, 1920});
  EXPECT_FALSE(view->usesMargins());
  EXPECT_EQ(view->frame(), eng::Rect(0, 0, 1080, 1920));

  int done = 0;
  EXPECT_FALSE(view->isVisible());
  // The view counts as visible at once, while the callback waits for the 0.4 seconds: not yet at
  // 0.3, once by 0.5, and not again a second later.
  view->Show(false, eng::WebViewEdge::None, 0.4f, [&done] { ++done; });
  EXPECT_TRUE(view->isVisible());
  host.RunFor(0.3);
  EXPECT_EQ(done, 0);
  host.RunFor(0.2);
  EXPECT_EQ(done, 1);
  host.RunFor(1);
  EXPECT_EQ(done, 1);
}

TEST_F(WebViewTest, OnTheDesktopEachPageOpensOnceInTheBrowserWhenShown) {
  std::vector<std::string> opened;
  // The last argument is the address. The lambda refers to the local list, so the launcher has to
  // be replaced before that list goes away.
  eng::SetUrlLauncherForTests([&opened](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  ASSERT_TRUE(view->LoadURL("https://tovalin.example/kesk2-google-sign-in"));
  EXPECT_TRUE(opened.empty()) << "a hidden view opens nothing";
  view->Show(false, eng::WebViewEdge::None, 0.4f, nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://tovalin.example/kesk2-google-sign-in"}));
  view->Show(false, eng::WebViewEdge::None, 0.4f, nullptr);
  EXPECT_EQ(opened.size(), 1u) << "showing again does not open the page again";

  ASSERT_TRUE(view->LoadURL("www.tovalin.example/kesk2-apple-sign-in"));
  EXPECT_EQ(opened.back(), "https://www.tovalin.example/kesk2-apple-sign-in") << "a shown view opens at once";
  ASSERT_TRUE(view->NavigateForTests("kesk2://tovalin.example?type=apple"));
  EXPECT_FALSE(view->LoadURL("javascript:alert(1)"));
  EXPECT_EQ(opened.size(), 2u) << "app links and refused addresses never reach the browser";

  // Once hidden, the view still accepts a page but opens no browser, so the count stays at 2.
  view->Hide(false, eng::WebViewEdge::None, 0, nullptr);
  ASSERT_TRUE(view->LoadURL("https://tovalin.example/a"));
  EXPECT_EQ(opened.size(), 2u);
  eng::SetUrlLauncherForTests({});
}

TEST_F(WebViewTest, DestroyedWithItsObject) {
  int done = 0;
  view->Show(false, eng::WebViewEdge::None, 0.4f, [&done] { ++done; });
  // The object goes while the show is still running, and the second that follows passes its
  // planned end. The view pointer is dead from here on, so only the counter and the world are
  // read.
  eng::Destroy(&view->gameObject());
  host.RunFor(1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(host.world().FindObject("KESK_Login_WebView"), nullptr);
}

}  // namespace
