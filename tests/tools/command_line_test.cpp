// The game's and the stand-in backend's command lines as a user meets them:
// --help and --version exit 0, a bad command line exits 2 and says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/backend_process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

// Runs the game and backend binaries with tables of arguments, checking the exit code and a piece
// of the printed text for each row. One shared loop works through either table and goes on after a
// failed row, so one run reports every bad row. A separate test starts a live backend to show that
// good values joined with "=" are accepted.
struct Case {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  const char* printed;  // a piece of stdout (exit 0) or stderr (exit 2)
};

void RunTable(const char* binary, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ProgramRun run = test::RunProgram(binary, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // The expected code picks the stream, not the actual one: a row expecting 2 is searched on
    // stderr even if the program exits 0.
    const std::string& where = c.exitCode == 0 ? run.out : run.err;
    EXPECT_NE(where.find(c.printed), std::string::npos) << where;
  }
}

TEST(ProgramCommandLines, BackendOptionTable) {
  RunTable(TOVALIN_BACKEND_BIN, {
      {"help", {"--help"}, 0, "--show-in SECONDS"},
      {"version", {"--version"}, 0, "tovalin-backend 2.0.0"},
      {"unknown option", {"--verbose"}, 2, "--verbose"},
      {"missing value", {"--port"}, 2, "--port"},
      {"an option as a value", {"--state", "--log", "x"}, 2, "--state"},
      {"an option as a joined value", {"--log=--port"}, 2, "value is missing"},
      {"port out of range", {"--port=70000"}, 2, "--port"},
      {"port with junk", {"--port", "80x"}, 2, "--port"},
      {"NaN show time", {"--show-in", "nan"}, 2, "finite"},
      {"show time with junk", {"--show-in=5s"}, 2, "not a number"},
      {"unknown phase", {"--phase", "intermission"}, 2, "--phase"},
      {"a positional argument", {"extra"}, 2, "extra"},
  });
}

TEST(ProgramCommandLines, BackendTakesJoinedValues) {
  // Declared before the backend so that it is destroyed after it: the state and log paths point
  // into this folder.
  test::TempFolder dir;
  // The value -30 starts with a dash yet must be taken as a number, while the table above has
  // "--log=--port" refused as a missing value.
  test::BackendProcess backend({"--port=0", "--state=" + (dir / "state.json"), "--phase=live", "--show-in=-30",
                                "--log=" + (dir / "log.txt")});
  // Port 0 was requested, so a number above 0 cannot be the option merely echoed back.
  ASSERT_GT(backend.port(), 0) << "the backend did not start with joined option values";
}

TEST(ProgramCommandLines, GameOptionTable) {
  RunTable(TOVALIN_APP_BIN, {
      {"help", {"--help"}, 0, "--hold-finger X,Y"},
      {"version", {"--version"}, 0, "tovalin 2.0.0"},
      {"unknown option", {"--fullscreen"}, 2, "--fullscreen"},
      {"NaN frame rate", {"--frame-rate", "nan"}, 2, "finite"},
      {"NaN quit time", {"--quit-after=nan"}, 2, "finite"},
      {"backend swallowing an option", {"--backend", "--headless"}, 2, "--backend"},
      {"window size with junk", {"--window-size", "100x100junk"}, 2, "WIDTHxHEIGHT"},
      {"a link that is not the game's", {"https://example.com/"}, 2, "not one of the app's"},
  });
}

}  // namespace
