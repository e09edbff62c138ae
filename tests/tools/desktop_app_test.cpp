// The game as a desktop program: where it runs without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

// A minimal environment: no display, no desktop folders but the test's own.
std::vector<std::string> BareEnvironment(const test::TempFolder& home, const std::string& videoDriver) {
  std::vector<std::string> env = {"HOME=" + home.path(), "PATH=/usr/bin:/bin"};
  if (!videoDriver.empty()) env.push_back("SDL_VIDEODRIVER=" + videoDriver);
  return env;
}

TEST(DesktopApp, WithoutADisplayItRunsHeadlessAndSaysSo) {
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    test::TempFolder home;
    const test::ProgramRun run = test::RunProgram(
        TOVALIN_APP_BIN,
        {"--data-dir", home / "data", "--backend", "http://127.0.0.1:9/v1/", "--quit-after", "0.5"},
        BareEnvironment(home, driver));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("running headless"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::string("\"") + driver + "\" video driver"), std::string::npos) << run.err;
  }
}

}  // namespace
