/*
 * Checks which addresses eng::OpenURL accepts, what it passes to the launcher and what it logs.
 * Most tests replace the launcher through SetUrlLauncherForTests, so no process is started; the
 * last two restore the default one and point PATH at a temporary folder. The launcher and PATH are
 * both process-wide, so a test that changes them puts them back.
 */
#include "engine/net/url_opener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/log.h"
#include "support/temp_folder.h"
#include "support/wait.h"

namespace {

struct Case {
  const char* name;
  // A std::string and not a C string, so that a row can contain a NUL byte.
  std::string url;
  const char* opened;  // the address handed to xdg-open, or nullptr when refused
};

const Case kCases[] = {
    {"https", "https://tovalin.example/sponsors", "https://tovalin.example/sponsors"},
    {"http", "http://127.0.0.1:8080/x?a=1&b=2", "http://127.0.0.1:8080/x?a=1&b=2"},
    {"scheme in capitals", "HTTPS://Tovalin.example", "HTTPS://Tovalin.example"},
    {"mixed-case http", "hTtP://a.example", "hTtP://a.example"},
    {"www without scheme", "www.tovalin.example/live", "https://www.tovalin.example/live"},
    {"WWW in capitals", "WWW.tovalin.example", "https://WWW.tovalin.example"},
    {"surrounding whitespace dropped", "  https://a.example/\n", "https://a.example/"},
    {"shell characters stay one argument", "https://a.example/$(rm -rf ~)", nullptr},
    {"shell characters without spaces", "https://a.example/;touch${IFS}x|y`z`", "https://a.example/;touch${IFS}x|y`z`"},
    {"javascript", "javascript:alert(1)", nullptr},
    {"file", "file:///etc/passwd", nullptr},
    {"intent", "intent://scan/#Intent;scheme=zxing;end", nullptr},
    {"custom scheme", "kesk2://signin?type=google", nullptr},
    {"mailto", "mailto:a@b.example", nullptr},
    {"empty", "", nullptr},
    {"only spaces", "   ", nullptr},
    {"space inside", "https://a.example/a b", nullptr},
    {"tab inside", "https://a.example/a\tb", nullptr},
    {"newline inside", "https://a.example/\nfile:///x", nullptr},
    {"nul inside", std::string("https://a.example/\0x", 20), nullptr},
    {"delete character", "https://a.example/\x7f", nullptr},
    {"no host", "https://", nullptr},
    {"path without host", "http:///etc/passwd", nullptr},
    {"scheme without slashes", "https:a.example", nullptr},
    {"www with another scheme inside", "www.x.example://y", nullptr},
    {"option-like text", "--help", nullptr},
    {"bare host", "tovalin.example", nullptr},
};

TEST(OpenURL, OpensOnlyWebAddressesWithAnArgumentVector) {
  std::vector<std::vector<std::string>> launched;
  eng::SetUrlLauncherForTests([&launched](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    launched.clear();
    // Made anew in each pass, so a warning from an earlier row cannot satisfy this one.
    eng::LogCapture log;
    bool result = eng::OpenURL(c.url);
    if (c.opened != nullptr) {
      EXPECT_TRUE(result);
      ASSERT_EQ(launched.size(), 1u);
      // Exactly two elements, the program and the address, so no shell gets to interpret the text.
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.opened}));
      EXPECT_FALSE(log.Contains(eng::LogLevel::Warning, "Refused"));
    } else {
      EXPECT_FALSE(result);
      EXPECT_TRUE(launched.empty());
      EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "[OpenURL] Refused to open an address"));
    }
  }
  // The launcher refers to the local `launched`, so it must be removed before that goes out of
  // scope.
  eng::SetUrlLauncherForTests({});
}

TEST(OpenURL, LogShowsTheHostButNotTheRestOfTheAddress) {
  eng::SetUrlLauncherForTests([](const std::vector<std::string>&) { return true; });
  eng::LogCapture log;
  EXPECT_TRUE(eng::OpenURL("https://tovalin.example/sign-in?token=SECRET-9"));
  EXPECT_TRUE(log.Contains("https://tovalin.example"));
  // The query is left out of the log because it may carry sign-in tokens.
  EXPECT_EQ(log.Count("SECRET-9"), 0);
  eng::SetUrlLauncherForTests({});
}

TEST(OpenURL, LauncherFailureIsReportedAsFailure) {
  // Stands for a program that did not start; the address itself is acceptable, so the failure can
  // only come from here.
  eng::SetUrlLauncherForTests([](const std::vector<std::string>&) { return false; });
  eng::LogCapture log;
  EXPECT_FALSE(eng::OpenURL("https://tovalin.example"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "could not be started"));
  eng::SetUrlLauncherForTests({});
}

// Puts `folder` alone on PATH for the life of the object.
class PathOverride {
 public:
  explicit PathOverride(const std::string& folder) {
    const char* old = std::getenv("PATH");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    mOld = old != nullptr ? old : "";
    setenv("PATH", folder.c_str(), 1);
  }
  ~PathOverride() { setenv("PATH", mOld.c_str(), 1); }

 private:
  std::string mOld;
};

TEST(OpenURL, DefaultLauncherRunsXdgOpenWithTheAddressAsOneArgument) {
  test::TempFolder dir;
  const std::string out = dir / "args";
  // The script writes one argument per line to a ".part" file and then renames it, so `out` never
  // exists half written. It calls /bin/mv by its full path because PATH holds nothing but the
  // temporary folder.
  test::WriteText(dir / "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + out +
                                        ".part && /bin/mv " + out + ".part " + out + "\n");
  ASSERT_EQ(chmod((dir / "xdg-open").c_str(), 0755), 0);
  // Declared after `dir` and so destroyed before it: PATH is restored while the folder object
  // still exists.
  PathOverride path(dir.path());
  eng::SetUrlLauncherForTests({});  // the real starter, with a stand-in xdg-open on the path
  ASSERT_TRUE(eng::OpenURL("https://a.example/x;y&z=$HOME'q"));
  // The child runs on its own; wait for what it wrote, giving up after a while.
  test::WaitFor([&] { return std::filesystem::exists(out); }, nullptr);
  // A single line means a single argument, and the literal $HOME shows that no shell expanded it.
  EXPECT_EQ(test::ReadText(out), "https://a.example/x;y&z=$HOME'q\n");
}

TEST(OpenURL, MissingXdgOpenIsAFailure) {
  test::TempFolder dir;
  // The folder is empty, so the search for xdg-open finds nothing even on a machine that has it
  // installed.
  PathOverride path(dir.path());
  eng::SetUrlLauncherForTests({});
  eng::LogCapture log;
  EXPECT_FALSE(eng::OpenURL("https://a.example"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Could not start xdg-open"));
}

}  // namespace
