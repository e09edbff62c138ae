// The game's command line on CLI11, with the checks CLI11 leaves to its
// users: finite numbers, no option taken as a value, no trailing text.
#include "engine/platform/command_line.h"

#include <cstdio>
#include <ostream>

#include "engine/base/cli_checks.h"
#include "engine/base/client_config.h"
#include "engine/base/data_folder.h"
#include "engine/platform/deep_links.h"

namespace eng {
namespace {
// Turns the argument list into a CommandLine and, as a separate step, hands the values to the
// parts that keep them. ParseCommandLine lets CLI11 check the text with the validators below, then
// converts sizes, points and rates itself once the whole line has passed, so the conversions need
// no error paths of their own. It works on a local result and writes it out only on success.
// ApplyCommandLine is the step that changes settings, and belongs after a parse that returned -1.
constexpr double kReferenceWidth = 1080;
constexpr double kReferenceHeight = 1920;
// The popups have at most three buttons; a few more leave room for odd answers.
constexpr int kMaxPopupButton = 9;
constexpr int kMinWindowSide = 16;
constexpr int kMaxWindowSide = 8192;

// Digits only, without sign or spaces. Nine digits at most keep the value at 999999999 or less,
// which fits an int, so the sum below cannot overflow. "540" builds up as 5, 54, 540.
bool WholeNumber(const std::string& text, int* out) {
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *out = value;
  return true;
}

// "WIDTHxHEIGHT", nothing before or after.
const CLI::Validator& WindowSize() {
  // A CLI11 validator returns an error text, and an empty one means accepted. The empty
  // description keeps the validator from adding words of its own to the help.
  static const CLI::Validator v(
      [](std::string& text) -> std::string {
        const size_t x = text.find('x');
        int w = 0, h = 0;
        // "100x100junk" splits into "100" and "100junk", and the second half fails at the j. A
        // missing x is tested first, as npos + 1 would wrap to 0.
        if (x == std::string::npos || !WholeNumber(text.substr(0, x), &w) || !WholeNumber(text.substr(x + 1), &h)) {
          return "wants WIDTHxHEIGHT, got " + text;
        }
        if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide) {
          return "each side must be " + std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide);
        }
        return {};
      },
      "");
  return v;
}

bool FiniteIn(const std::string& text, double low, double high, double* out) {
  // The validator takes a string it may alter, hence the copy. It has to run first: strtod alone
  // would read "5abc" as 5.
  std::string copy = text;
  if (!cli::FiniteNumber()(copy).empty()) return false;
  const double v = std::strtod(text.c_str(), nullptr);
  if (v < low || v > high) return false;
  *out = v;
  return true;
}

// "X,Y" inside the reference canvas.
const CLI::Validator& CanvasPoint() {
  static const CLI::Validator v(
      [](std::string& text) -> std::string {
        const size_t comma = text.find(',');
        double x = 0, y = 0;
        if (comma == std::string::npos || !FiniteIn(text.substr(0, comma), 0, kReferenceWidth, &x) ||
            !FiniteIn(text.substr(comma + 1), 0, kReferenceHeight, &y)) {
          return "wants X,Y inside the 1080 by 1920 canvas, got " + text;
        }
        return {};
      },
      "");
  return v;
}

// Keeps an explicit empty value from passing for an option that was not given, which is how
// ApplyCommandLine reads an empty dataDir.
const CLI::Validator& NotEmpty() {
  static const CLI::Validator v([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                                "");
  return v;
}

}  // namespace

int ParseCommandLine(const std::vector<std::string>& args, const std::string& programName,
                     const std::string& version, CommandLine* out, std::ostream& stdoutStream,
                     std::ostream& stderrStream) {
  CommandLine result;
  AppOptions& o = result.app;
  CLI::App app(programName + " " + version + ": keep your finger on the grid through the live show.", programName);
  app.set_version_flag("--version", programName + " " + version, "Print the version and exit");
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.get_formatter()->column_width(34);

  // Held as text so that empty can mean not given, which leaves the defaults of AppOptions in
  // place.
  std::string quitAfter, frameRate, windowSize, holdFinger;
  app.add_option("--data-dir", o.dataDir, "Folder for settings and data (default: $TOVALIN_DATA_DIR or XDG)")
      ->type_name("DIR")
      ->check(cli::NotAnOption())
      ->check(NotEmpty());
  app.add_option("--backend", result.backend, "Game backend's API base address (ends in /v1/)")
      ->type_name("URL")
      ->check(cli::NotAnOption());
  app.add_option("--set", result.settings, "Client setting from config.json, as KEY=VALUE (repeatable)")
      ->type_name("KEY=VALUE")
      ->check(cli::NotAnOption())
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_flag("--headless", o.headless, "Run without a window, drawing off screen");
  app.add_option("--window-size", windowSize, "Window size in pixels (default 540x960)")
      ->type_name("WxH")
      ->check(WindowSize());
  app.add_option("--frame-rate", frameRate, "Frames per second, 1 to 1000 (default 60)")
      ->type_name("N")
      ->check(cli::FiniteNumber())
      ->check(CLI::Range(1.0, 1000.0).description(""));
  // Zero is accepted, but a negative number is refused, since AppOptions uses it for never.
  app.add_option("--quit-after", quitAfter, "Quit after this many seconds of real time")
      ->type_name("SECONDS")
      ->check(cli::FiniteNumber())
      ->check(CLI::NonNegativeNumber.description(""));
  app.add_option("--log-file", o.logFile, "Write the log to FILE as well")->type_name("FILE")->check(cli::NotAnOption());
  app.add_option("--screenshot", o.screenshot, "Save the last frame as a PNG when quitting")
      ->type_name("FILE")
      ->check(cli::NotAnOption());
  int popupAnswer = 0;
  CLI::Option* popup = app.add_option("--popup-answer", popupAnswer, "Answer every native popup with button N")
                           ->type_name("N")
                           ->check(CLI::Range(0, kMaxPopupButton).description(""));
  app.add_option("--open-screen", o.openScreen, "Test: ask for this screen once start-up shows its first")
      ->type_name("NAME")
      ->check(cli::NotAnOption())
      ->check(NotEmpty());
  app.add_option("--hold-finger", holdFinger, "Test: hold one finger from the start at canvas point X,Y")
      ->type_name("X,Y")
      ->check(CanvasPoint());
  std::string deepLinkOption;
  app.add_option("--deep-link", deepLinkOption, "Start with this kesk2:// link")->type_name("URL")->check(cli::NotAnOption());
  std::string bareLink;
  app.add_option("link", bareLink, "A kesk2:// link, as the desktop's link handler passes it")->type_name("LINK");

  const int code = cli::Parse(app, args, stdoutStream, stderrStream);
  if (code >= 0) return code;

  // Button 0 is a valid answer, so the option's count, not its value, tells whether it was given.
  if (popup->count() > 0) o.popupAnswer = popupAnswer;
  if (!quitAfter.empty()) o.quitAfterSeconds = std::strtod(quitAfter.c_str(), nullptr);
  // A fraction is cut off: 59.9 becomes 59. The range check from 1 to 1000 keeps the result at 1
  // or more.
  if (!frameRate.empty()) o.frameRate = static_cast<int>(std::strtod(frameRate.c_str(), nullptr));
  if (!windowSize.empty()) std::sscanf(windowSize.c_str(), "%dx%d", &o.screenWidth, &o.screenHeight);
  if (!holdFinger.empty()) {
    const size_t comma = holdFinger.find(',');
    o.holdFinger = true;
    o.holdFingerX = static_cast<float>(std::strtod(holdFinger.substr(0, comma).c_str(), nullptr));
    o.holdFingerY = static_cast<float>(std::strtod(holdFinger.substr(comma + 1).c_str(), nullptr));
  }
  // Both forms at once are an error even when the links are equal.
  if (!deepLinkOption.empty() && !bareLink.empty()) {
    stderrStream << programName << ": give the link once, with --deep-link or on its own\n";
    return cli::kUsageExitCode;
  }
  result.launchLink = !deepLinkOption.empty() ? deepLinkOption : bareLink;
  *out = std::move(result);
  return -1;
}

bool ApplyCommandLine(const CommandLine& commandLine) {
  bool ok = true;
  if (!commandLine.app.dataDir.empty()) DataFolder::SetPath(commandLine.app.dataDir);
  // The setter stands left of && so that it runs even after an earlier refusal; one bad value
  // makes the result false without stopping the rest.
  if (!commandLine.backend.empty()) ok = ClientConfig::SetBackend(commandLine.backend) && ok;
  for (const std::string& setting : commandLine.settings) ok = ClientConfig::SetFromCommandLine(setting) && ok;
  if (!commandLine.launchLink.empty()) ok = DeepLinks::SetLaunchLink(commandLine.launchLink) && ok;
  return ok;
}

}  // namespace eng
