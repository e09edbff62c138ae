// Test entry point: quiet logs unless TOVALIN_TEST_LOG is set, no test ever
// starts the real browser, and no test ever writes the player's own data
// folder: every test starts on a scratch data folder of this run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/data_folder.h"
#include "engine/net/url_opener.h"
#include "support/temp_folder.h"

namespace {

// Installed before every test, so a test that restores the default launcher
// in its tear-down cannot leave the next one opening browser windows; a test
// that wants to see launches installs its own in its set-up.
class NoBrowser : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    eng::SetUrlLauncherForTests([](const std::vector<std::string>&) { return true; });
  }
};

// Points the data folder (and the variable child processes read) at the
// run's scratch folder before every test; a test with a folder of its own
// sets it in its set-up, after this.
class ScratchDataFolder : public ::testing::EmptyTestEventListener {
 public:
  explicit ScratchDataFolder(std::string path) : mPath(std::move(path)) {}
  void OnTestStart(const ::testing::TestInfo&) override { eng::DataFolder::SetPath(mPath); }

 private:
  std::string mPath;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const test::TempFolder scratch;
  if (scratch.path().empty()) return 2;
  setenv("TOVALIN_DATA_DIR", scratch.path().c_str(), 1);
  eng::DataFolder::SetPath(scratch.path());
  ::testing::UnitTest::GetInstance()->listeners().Append(new NoBrowser);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchDataFolder(scratch.path()));
  return RUN_ALL_TESTS();
}
