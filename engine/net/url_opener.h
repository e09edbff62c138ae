// Opens web addresses from the game (sponsor links, the web site, sign-in
// pages) in the player's browser, and refuses anything that is not one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Starts a program from an argument vector; returns true when it was started.
using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// Opens `url` in the system browser through `xdg-open`. Only http and https
// addresses are opened (scheme in any case); "www.…" without a scheme is taken
// as https. Anything else (other schemes, empty text, spaces or control
// characters inside) is refused with a warning. Surrounding whitespace is
// dropped first. Returns true when the browser was asked to open the address;
// whether it then loads is not known here. Main thread only; never blocks on
// the browser.
bool OpenURL(std::string url);

// The address OpenURL would hand to the browser, or nullopt when it refuses
// `url`; `reason`, when given, says why (without repeating the address).
std::optional<std::string> NormalizeUrlForOpening(std::string_view url, std::string* reason = nullptr);

// Replaces the program starter (the default runs argv[0] with posix_spawnp,
// no shell). An empty launcher restores the default.
void SetUrlLauncherForTests(UrlLauncher launcher);

}  // namespace eng
