/*
 * Exercises the link state shared by the process through its two entrances. A launch link is
 * stored only if it is an app link and raises no event, while an opened link is stored at once and
 * announced on a later frame. The fixture collects the announcements through a handler, and resets
 * the link state and the main-thread queue around its tests. Registered schemes are part of that
 * state, so tests that depend on app links register theirs after the reset.
 */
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

TEST_F(DeepLinksTest, LaunchLinkMustBeAnAppLinkWithoutControlCharacters) {
  struct Case {
    const char* name;
    const char* link;
    bool ok;
  };
  const Case cases[] = {
      {"app link", "kesk2://host?type=google&a=1", true},
      {"in capitals", "KESK2://host?type=apple", true},
      {"control character", "kesk2://host?\nforged", false},
      {"web address", "https://host/?type=google", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a fresh start, a link accepted by an earlier case would still be the current URL
    // when a later one is refused.
    DeepLinks::ResetForTests();
    DeepLinks::RegisterAppScheme("kesk2");
    EXPECT_EQ(DeepLinks::SetLaunchLink(c.link), c.ok);
    EXPECT_EQ(DeepLinks::absoluteURL(), c.ok ? c.link : "");
  }
  host.Steps(2);
  EXPECT_TRUE(links.empty()) << "a launch link raises no event";
}

TEST_F(DeepLinksTest, OpenedLinkIsDeliveredOnceOnALaterFrameAsItStands) {
  const std::string url = "mailto:a%40b.c?x=+y";  // any link; deciding is the game's matter
  // No scheme is registered in this test, so Open takes links that SetLaunchLink would refuse. The
  // escape and the plus sign must stay undecoded.
  ASSERT_TRUE(DeepLinks::Open(url));
  EXPECT_EQ(DeepLinks::absoluteURL(), url);
  // The event waits for the next frame even though the URL has already changed.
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
  // A registered scheme further along in the text does not count, as the match has to be at the
  // start.
  EXPECT_FALSE(DeepLinks::IsAppLink("https://host/kesk2://"));
  EXPECT_FALSE(DeepLinks::IsAppLink("kesk3://host"));
}

}  // namespace
