// Address checks and the xdg-open launch behind OpenURL. The address is one
// argument of an argument vector, never part of a shell command line.
#include "engine/net/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/base/log.h"

// Checks a text as a web address and starts a browser on it. OpenURL() passes only the result of
// NormalizeUrlForOpening() on, as the second element of an argument vector, to the launcher in
// TestLauncher() or, when that is empty, to SpawnDetached(). That launcher is the only state kept
// between calls and is read on each one, so a test must set it before the call it wants to catch.
extern char** environ;

namespace eng {
namespace {

UrlLauncher& TestLauncher() {
  static UrlLauncher launcher;
  return launcher;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Only `text` is lowered, so `prefix` must be given in lower case.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Starts the program and lets a short-lived thread reap it, so neither the
// frame loop waits on the browser nor a zombie stays behind.
bool SpawnDetached(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // The pointers borrow from `args`, which must stay unchanged until the spawn call returns.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The error comes back as the return value, not in errno, hence strerror(rc) below.
  int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Error("[OpenURL] Could not start " + args[0] + ": " + std::strerror(rc));
    return false;
  }
  // `pid` is captured by value because the thread outlives this call. It must be detached:
  // destroying a joinable std::thread ends the process.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

// Scheme and host only: the rest of an address may carry a player's token.
std::string SchemeAndHost(const std::string& url) {
  size_t start = url.find("://");
  if (start == std::string::npos) return {};
  size_t end = url.find_first_of("/?#", start + 3);
  return url.substr(0, end);
}

}  // namespace

std::optional<std::string> NormalizeUrlForOpening(std::string_view url, std::string* reason) {
  auto refuse = [reason](const char* why) -> std::optional<std::string> {
    if (reason != nullptr) *reason = why;
    return std::nullopt;
  };
  while (!url.empty() && IsBlank(url.front())) url.remove_prefix(1);
  while (!url.empty() && IsBlank(url.back())) url.remove_suffix(1);
  if (url.empty()) return refuse("empty address");
  for (char c : url) {
    // Without the cast, UTF-8 bytes could be negative and be refused as control characters.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return refuse("space or control character in the address");
  }
  std::string out;
  size_t schemeLength = 0;
  if (StartsWithNoCase(url, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    schemeLength = 7;
  } else if (StartsWithNoCase(url, "www.") && url.find("://") == std::string_view::npos) {
    out = "https://";
    schemeLength = 8;
  } else {
    return refuse("not an http or https address");
  }
  out += url;
  if (out.size() == schemeLength || out[schemeLength] == '/' || out[schemeLength] == '?' ||
      out[schemeLength] == '#') {
    return refuse("address has no host");
  }
  return out;
}

bool OpenURL(std::string url) {
  std::string reason;
  auto address = NormalizeUrlForOpening(url, &reason);
  if (!address) {
    Log::Warning("[OpenURL] Refused to open an address: " + reason);
    return false;
  }
  std::vector<std::string> argv = {"xdg-open", *address};
  Log::Info("[OpenURL] Opening " + SchemeAndHost(*address));
  auto& launcher = TestLauncher();
  bool started = launcher ? launcher(argv) : SpawnDetached(argv);
  if (!started) Log::Error("[OpenURL] The browser could not be started");
  return started;
}

void SetUrlLauncherForTests(UrlLauncher launcher) { TestLauncher() = std::move(launcher); }

}  // namespace eng
