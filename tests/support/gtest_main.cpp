// Test entry point: quiet logs unless TOVALIN_TEST_LOG is set, and no test
// ever starts the real browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/url_opener.h"

namespace {

// Installed before every test, so a test that restores the default launcher
// in its tear-down cannot leave the next one opening browser windows; a test
// that wants to see launches installs its own in its set-up.
class NoBrowser : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    eng::SetUrlLauncherForTests([](const std::vector<std::string>&) { return true; });
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new NoBrowser);
  return RUN_ALL_TESTS();
}
