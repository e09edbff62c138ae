// The checks that the game's and the stand-in backend's command lines add to
// CLI11, so that both programs refuse the same bad input the same way.
#pragma once

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace eng::cli {

// The exit code of a command line that could not be used.
constexpr int kUsageExitCode = 2;

// Refuses a number that is not finite: CLI::Range lets NaN through, and an
// infinite or NaN time or rate would spin or stall the loop.
inline const CLI::Validator& FiniteNumber() {
  static const CLI::Validator v(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || end == nullptr || *end != '\0') return "not a number: " + text;
        if (!std::isfinite(value)) return "not a finite number: " + text;
        return {};
      },
      "");
  return v;
}

// Refuses a value that is itself an option ("--backend=--headless"): it is
// almost always a forgotten value, not a wanted one.
inline const CLI::Validator& NotAnOption() {
  static const CLI::Validator v(
      [](std::string& text) -> std::string {
        if (text.rfind("--", 0) == 0) return "a value is missing (got the option " + text + ")";
        return {};
      },
      "");
  return v;
}

// Parses `args` (without the program name) into `app`. Returns -1 when the
// program should go on; otherwise the exit code, after writing the help or
// version text to `out` or what was wrong to `err`: 0 for --help and
// --version, kUsageExitCode for every parse error (CLI11's own codes are
// 105 to 114, which no caller should have to know).
inline int Parse(CLI::App& app, std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  // CLI11 takes the arguments back to front.
  std::reverse(args.begin(), args.end());
  try {
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    err << app.get_name() << ": " << e.what() << "\n" << "Run with --help for the options.\n";
    return kUsageExitCode;
  }
  return -1;
}

}  // namespace eng::cli
