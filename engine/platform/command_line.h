// The game's one command line: every option the engine and the game know,
// read by one parser, with --help and --version.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/platform/app.h"

namespace eng {

// What the command line asked for, before any of it is applied.
struct CommandLine {
  AppOptions app;
  std::string backend;                // --backend URL: the API base address
  std::vector<std::string> settings;  // --set key=value, in the order given
  std::string launchLink;             // --deep-link URL, or an app link on its own
};

// Reads `args` (without the program name) into `out`. Returns -1 when the
// program should go on; otherwise the exit code after the help or version
// text went to `stdoutStream`, or what was wrong to `stderrStream`: 0 for
// --help and --version, 2 for an unknown option, a missing or malformed
// value (a value that is itself an option, a number that is not finite or
// has trailing text, a size like "100x100junk") or a second bare argument.
// `programName` and `version` appear in the help and version texts.
int ParseCommandLine(const std::vector<std::string>& args, const std::string& programName,
                     const std::string& version, CommandLine* out, std::ostream& stdoutStream,
                     std::ostream& stderrStream);

// Hands what was read to its owners: the data folder, the client
// configuration's command-line layer and the launch link (register the app's
// link schemes first). Returns false, after a warning naming the option, when
// one of them refused its value.
bool ApplyCommandLine(const CommandLine& commandLine);

}  // namespace eng
