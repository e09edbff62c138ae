#include "engine/platform/deep_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/main_thread_queue.h"
#include "engine/scene/test_host.h"

namespace {

using eng::DeepLinks;

class DeepLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::MainThreadQueue::ResetForTests();
    DeepLinks::ResetForTests();
    DeepLinks::deepLinkActivated().Add(nullptr, "record", [this](const std::string& url) { links.push_back(url); });
  }
  void TearDown() override {
    DeepLinks::ResetForTests();
    eng::MainThreadQueue::ResetForTests();
  }
  eng::TestHost host;
  std::vector<std::string> links;
};

TEST_F(DeepLinksTest, LaunchLinkComesFromTheCommandLine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    const char* url;
  };
  const Case cases[] = {
      {"separate value", {"--headless", "--deep-link", "kesk2://host?type=google"}, true, "kesk2://host?type=google"},
      {"joined value", {"--deep-link=kesk2://host?a=b=c"}, true, "kesk2://host?a=b=c"},
      {"no option", {"--headless"}, true, ""},
      {"missing value", {"--deep-link"}, false, ""},
      {"control character", {"--deep-link", "kesk2://host?\nforged"}, false, ""},
      {"similar option untouched", {"--deep-linker", "x"}, true, ""},
      {"bare app link", {"--headless", "kesk2://host?type=google&a=1"}, true, "kesk2://host?type=google&a=1"},
      {"bare link in capitals", {"KESK2://host?type=apple"}, true, "KESK2://host?type=apple"},
      {"bare web address is not a link", {"https://host/?type=google"}, true, ""},
      {"foreign scheme after the option", {"--deep-link", "https://host/?type=google"}, false, ""},
      {"option wins over a later bare link", {"--deep-link=kesk2://a", "kesk2://b"}, true, "kesk2://a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeepLinks::ResetForTests();
    DeepLinks::RegisterAppScheme("kesk2");
    EXPECT_EQ(DeepLinks::ApplyCommandLine(c.args), c.ok);
    EXPECT_EQ(DeepLinks::absoluteURL(), c.url);
  }
  host.Steps(2);
  EXPECT_TRUE(links.empty()) << "a launch link raises no event";
}

TEST_F(DeepLinksTest, OpenedLinkIsDeliveredOnceOnALaterFrameAsItStands) {
  const std::string url = "mailto:a%40b.c?x=+y";  // any link; deciding is the game's matter
  ASSERT_TRUE(DeepLinks::Open(url));
  EXPECT_EQ(DeepLinks::absoluteURL(), url);
  EXPECT_TRUE(links.empty());
  host.Step();
  EXPECT_EQ(links, (std::vector<std::string>{url}));
  host.Steps(3);
  EXPECT_EQ(links.size(), 1u);
  EXPECT_FALSE(DeepLinks::Open(""));
}

TEST_F(DeepLinksTest, AppSchemesAreMatchedInAnyCase) {
  DeepLinks::RegisterAppScheme("kesk2");
  EXPECT_TRUE(DeepLinks::IsAppLink("kesk2://host?type=apple"));
  EXPECT_TRUE(DeepLinks::IsAppLink("KESK2://host"));
  EXPECT_FALSE(DeepLinks::IsAppLink("kesk2:host"));
  EXPECT_FALSE(DeepLinks::IsAppLink("https://host/kesk2://"));
  EXPECT_FALSE(DeepLinks::IsAppLink("kesk3://host"));
}

}  // namespace
