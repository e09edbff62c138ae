// The game as a desktop program: where it runs without a display, and an
// installed copy that finds its resources wherever the prefix was moved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

// A minimal environment: no display, no desktop folders but the test's own.
std::vector<std::string> BareEnvironment(const test::TempFolder& home, const std::string& videoDriver) {
  std::vector<std::string> env = {"HOME=" + home.path(), "PATH=/usr/bin:/bin"};
  // An empty driver name leaves the variable out altogether instead of setting it to an empty
  // string.
  if (!videoDriver.empty()) env.push_back("SDL_VIDEODRIVER=" + videoDriver);
  return env;
}

TEST(DesktopApp, WithoutADisplayItRunsHeadlessAndSaysSo) {
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    // A new folder for each driver, so the second run does not start from data the first one
    // saved.
    test::TempFolder home;
    // The test starts no backend for this address; --quit-after ends the run after half a second,
    // and the exit code must still be 0.
    const test::ProgramRun run = test::RunProgram(
        TOVALIN_APP_BIN,
        {"--data-dir", home / "data", "--backend", "http://127.0.0.1:9/v1/", "--quit-after", "0.5"},
        BareEnvironment(home, driver));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("running headless"), std::string::npos) << run.err;
    // The quotes are part of the searched text, for example "dummy" video driver, so the message
    // has to name the driver in use.
    EXPECT_NE(run.err.find(std::string("\"") + driver + "\" video driver"), std::string::npos) << run.err;
  }
}

// A file that cannot be opened gives an empty string, not an error, so the searches on the result
// then fail.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DesktopApp, AnInstalledCopyRunsFromAnyPrefixWithItsOwnResources) {
  namespace fs = std::filesystem;
  test::TempFolder work;
  const std::string prefix = work / "prefix";
  const test::ProgramRun install =
      test::RunProgram(TOVALIN_CMAKE_COMMAND, {"--install", TOVALIN_BUILD_DIR, "--prefix", prefix});
  // Stops the test here, since everything below needs the installed tree.
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  for (const char* file : {"bin/tovalin", "bin/tovalin-backend", "share/tovalin/Localization/Tovalin_2_English.json",
                           "share/applications/tovalin.desktop", "share/icons/hicolor/scalable/apps/tovalin.svg"}) {
    EXPECT_TRUE(fs::exists(fs::path(prefix) / file)) << file;
  }
  const std::string entry = ReadFile(prefix + "/share/applications/tovalin.desktop");
  // In a desktop entry %u stands for one URL, and the MimeType line below offers the program as
  // handler for kesk2 links; opening such a link needs both.
  EXPECT_NE(entry.find("Exec=tovalin %u"), std::string::npos) << entry;
  EXPECT_NE(entry.find("MimeType=x-scheme-handler/kesk2;"), std::string::npos) << entry;

  // Moved elsewhere, the copy still finds its own resources, never the build's.
  const std::string moved = work / "moved";
  fs::copy(prefix, moved, fs::copy_options::recursive);
  // With the first prefix gone, a resource path fixed at install time would lead nowhere.
  fs::remove_all(prefix);
  const test::ProgramRun run = test::RunProgram(
      moved + "/bin/tovalin",
      {"--headless", "--data-dir", work / "data", "--backend", "http://127.0.0.1:9/v1/", "--quit-after", "1.5"},
      {"HOME=" + work.path(), "PATH=/usr/bin:/bin"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The path must lie under the moved prefix, which rules out resources picked up from the build
  // folder.
  EXPECT_NE(run.err.find("[Resources] Packaged resources from " + moved + "/share/tovalin"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Loaded state: LoginScreen"), std::string::npos) << run.err;
}

}  // namespace
