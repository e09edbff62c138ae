// The game's command line: every option in both spellings, --help and
// --version, and the ways a command line can be wrong.
#include "engine/platform/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/base/client_config.h"
#include "engine/base/data_folder.h"
#include "engine/platform/deep_links.h"
#include "support/temp_folder.h"

namespace {

struct Parsed {
  // After parsing, -1 means the game should go on to start, while 0 (help or version) and 2 (a bad
  // command line) are exit codes.
  int code = -1;
  eng::CommandLine line;
  std::string out, err;
};

// The parser writes to the streams it is given, so both texts can be caught here and compared
// without touching the real console.
Parsed Parse(const std::vector<std::string>& args) {
  Parsed p;
  std::ostringstream out, err;
  p.code = eng::ParseCommandLine(args, "tovalin", "2.0.0", &p.line, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLine, EveryOptionInBothSpellings) {
  struct Case {
    const char* name;
    std::vector<std::string> separate;
    std::vector<std::string> joined;
    // A plain function pointer is enough because the checks capture nothing. The same check runs
    // for both spellings, so they must give equal results.
    void (*check)(const eng::CommandLine&);
  };
  // A joined option ends at its first equals sign and the rest is the value, so "--set=b=x=y"
  // yields "b=x=y". In the bare link case the second list is not a joined form: it puts the link
  // before the option, to show that order does not matter.
  const Case cases[] = {
      {"data folder", {"--data-dir", "/tmp/x"}, {"--data-dir=/tmp/x"},
       [](const eng::CommandLine& c) { EXPECT_EQ(c.app.dataDir, "/tmp/x"); }},
      {"quit after", {"--quit-after", "2.5"}, {"--quit-after=2.5"},
       [](const eng::CommandLine& c) { EXPECT_DOUBLE_EQ(c.app.quitAfterSeconds, 2.5); }},
      {"frame rate", {"--frame-rate", "30"}, {"--frame-rate=30"},
       [](const eng::CommandLine& c) { EXPECT_EQ(c.app.frameRate, 30); }},
      {"log file", {"--log-file", "a.log"}, {"--log-file=a.log"},
       [](const eng::CommandLine& c) { EXPECT_EQ(c.app.logFile, "a.log"); }},
      {"screenshot", {"--screenshot", "s.png"}, {"--screenshot=s.png"},
       [](const eng::CommandLine& c) { EXPECT_EQ(c.app.screenshot, "s.png"); }},
      {"window size", {"--window-size", "100x200"}, {"--window-size=100x200"},
       [](const eng::CommandLine& c) {
         EXPECT_EQ(c.app.screenWidth, 100);
         EXPECT_EQ(c.app.screenHeight, 200);
       }},
      {"open screen", {"--open-screen", "GamePlay"}, {"--open-screen=GamePlay"},
       [](const eng::CommandLine& c) { EXPECT_EQ(c.app.openScreen, "GamePlay"); }},
      {"hold finger", {"--hold-finger", "10.5,1920"}, {"--hold-finger=10.5,1920"},
       [](const eng::CommandLine& c) {
         EXPECT_TRUE(c.app.holdFinger);
         EXPECT_FLOAT_EQ(c.app.holdFingerX, 10.5f);
         EXPECT_FLOAT_EQ(c.app.holdFingerY, 1920);
       }},
      {"popup answer", {"--popup-answer", "2"}, {"--popup-answer=2"},
       [](const eng::CommandLine& c) { EXPECT_EQ(c.app.popupAnswer, 2); }},
      {"backend", {"--backend", "http://127.0.0.1:1/v1/"}, {"--backend=http://127.0.0.1:1/v1/"},
       [](const eng::CommandLine& c) { EXPECT_EQ(c.backend, "http://127.0.0.1:1/v1/"); }},
      {"settings, in order", {"--set", "a=1", "--set", "b=x=y"}, {"--set=a=1", "--set=b=x=y"},
       [](const eng::CommandLine& c) { EXPECT_EQ(c.settings, (std::vector<std::string>{"a=1", "b=x=y"})); }},
      {"deep link", {"--deep-link", "kesk2://h?a=b"}, {"--deep-link=kesk2://h?a=b"},
       [](const eng::CommandLine& c) { EXPECT_EQ(c.launchLink, "kesk2://h?a=b"); }},
      {"bare link after options", {"--headless", "kesk2://h?type=google"}, {"kesk2://h?type=google", "--headless"},
       [](const eng::CommandLine& c) {
         EXPECT_EQ(c.launchLink, "kesk2://h?type=google");
         EXPECT_TRUE(c.app.headless);
       }},
  };
  for (const Case& c : cases) {
    for (const auto* args : {&c.separate, &c.joined}) {
      // Comparing addresses tells which of the two lists is being tried, so a failure names the
      // spelling.
      SCOPED_TRACE(std::string(c.name) + (args == &c.joined ? ", joined" : ", separate"));
      Parsed p = Parse(*args);
      // The parser's own message is printed on failure, and the test ends here rather than
      // checking a line that was only partly filled.
      ASSERT_EQ(p.code, -1) << p.err;
      c.check(p.line);
    }
  }
  Parsed defaults = Parse({});
  ASSERT_EQ(defaults.code, -1);
  EXPECT_EQ(defaults.line.app.frameRate, 60);
  // A negative time marks the option as not given. It can't be confused with a real value, because
  // "--quit-after -1" is refused.
  EXPECT_LT(defaults.line.app.quitAfterSeconds, 0);
  // An optional keeps "no answer given" apart from the button numbers that the option accepts.
  EXPECT_FALSE(defaults.line.app.popupAnswer.has_value());
  EXPECT_FALSE(defaults.line.app.holdFinger);
  EXPECT_FALSE(defaults.line.app.headless);
}

TEST(CommandLine, BadCommandLinesExitWithTwoAndSayWhy) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* said;  // a piece of the message
  };
  // NaN needs its own refusal because its comparisons with a lower and an upper bound are both
  // false, so a plain check for values outside the range lets it through. The hold finger case
  // with 1081 lies one past the canvas width of 1080. In "--backend --headless" the second
  // argument counts as an option and not as the value of the first.
  const Case cases[] = {
      {"unknown option", {"--fullscreen"}, "--fullscreen"},
      {"missing value", {"--data-dir"}, "--data-dir"},
      {"an option taken as a value", {"--backend", "--headless"}, "--backend"},
      {"an option as a joined value", {"--backend=--headless"}, "value is missing"},
      {"NaN frame rate", {"--frame-rate", "nan"}, "finite"},
      {"NaN quit time", {"--quit-after=nan"}, "finite"},
      {"infinite quit time", {"--quit-after", "inf"}, "finite"},
      {"negative quit time", {"--quit-after", "-1"}, "--quit-after"},
      {"frame rate out of range", {"--frame-rate", "0"}, "--frame-rate"},
      {"trailing junk on a number", {"--quit-after", "2s"}, "not a number"},
      {"window size with junk", {"--window-size", "100x100junk"}, "WIDTHxHEIGHT"},
      {"window size too small", {"--window-size", "8x8"}, "each side"},
      {"hold finger outside the canvas", {"--hold-finger", "1081,10"}, "inside the 1080 by 1920"},
      {"hold finger NaN", {"--hold-finger", "nan,10"}, "inside the 1080 by 1920"},
      {"hold finger junk", {"--hold-finger", "5,6x"}, "inside the 1080 by 1920"},
      {"popup answer a fraction", {"--popup-answer", "1.5"}, "--popup-answer"},
      {"popup answer out of range", {"--popup-answer", "10"}, "--popup-answer"},
      {"empty screen name", {"--open-screen", ""}, "empty"},
      {"two bare arguments", {"kesk2://a", "kesk2://b"}, ""},
      {"link twice", {"--deep-link", "kesk2://a", "kesk2://b"}, "once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed p = Parse(c.args);
    EXPECT_EQ(p.code, 2);
    // A piece of the message is enough, so its wording can change around the part that tells the
    // player what was wrong.
    EXPECT_NE(p.err.find(c.said), std::string::npos) << p.err;
    EXPECT_TRUE(p.out.empty());
  }
}

TEST(CommandLine, HelpListsEveryOptionAndVersionPrintsTheVersion) {
  // Help was asked for and is no error, so it goes to the normal output with exit code 0.
  Parsed help = Parse({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.err.empty());
  for (const char* option : {"--data-dir", "--backend", "--set", "--headless", "--window-size", "--frame-rate",
                             "--quit-after", "--log-file", "--screenshot", "--popup-answer", "--open-screen",
                             "--hold-finger", "--deep-link", "--version", "--help"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  Parsed version = Parse({"--version"});
  EXPECT_EQ(version.code, 0);
  // The name and version are the ones that Parse hands in, followed by exactly one line break.
  EXPECT_EQ(version.out, "tovalin 2.0.0\n");
}

TEST(CommandLine, AppliedValuesReachTheirOwners) {
  test::TempFolder dir;
  // Settings and link state belong to the whole process, so values left by another test are
  // cleared before the command line is applied.
  eng::ClientConfig::ResetForTests();
  eng::DeepLinks::ResetForTests();
  // The scheme has to be known before the line is applied, since a launch link with an
  // unregistered scheme is refused.
  eng::DeepLinks::RegisterAppScheme("kesk2");
  Parsed p = Parse({"--data-dir", dir.path(), "--backend", "http://127.0.0.1:9/v1/", "--set",
                    "host_channel_handle=@cli", "kesk2://host?type=google"});
  ASSERT_EQ(p.code, -1) << p.err;
  // Parsing only fills the structure. This call is what passes the values on to the data folder,
  // the settings and the link state.
  EXPECT_TRUE(eng::ApplyCommandLine(p.line));
  EXPECT_EQ(eng::DataFolder::Path(), dir.path());
  EXPECT_EQ(eng::ClientConfig::ApiBaseUrl(), "http://127.0.0.1:9/v1/");
  EXPECT_EQ(eng::ClientConfig::HostChannelHandle(), "@cli");
  EXPECT_EQ(eng::DeepLinks::absoluteURL(), "kesk2://host?type=google");

  // These lines are well formed, so parsing returns -1, and they fail only when applied: an
  // unknown setting, a timeout that is no number, a link with a foreign scheme and a link with a
  // control character. The first element spells out its type so that the type of the list can be
  // deduced.
  for (const std::vector<std::string>& refused :
       {std::vector<std::string>{"--set", "nope=1"}, {"--set", "connect_timeout_seconds=ten"},
        {"https://not-an-app-link/"}, {"--deep-link", "kesk2://a\x01"}}) {
    // The last argument is the one at fault in these lists, so it labels the failure.
    SCOPED_TRACE(refused.back());
    Parsed bad = Parse(refused);
    ASSERT_EQ(bad.code, -1) << bad.err;
    EXPECT_FALSE(eng::ApplyCommandLine(bad.line));
  }
  // The good line above changed state shared by the process, so it is cleared for the tests that
  // run next.
  eng::ClientConfig::ResetForTests();
  eng::DeepLinks::ResetForTests();
  eng::DataFolder::SetPath("");
}

}  // namespace
