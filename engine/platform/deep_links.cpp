// Deep links for the desktop: from the command line, from the in-app web
// view, or injected by tests.
#include "engine/platform/deep_links.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/base/log.h"
#include "engine/scene/main_thread_queue.h"

namespace eng {
namespace {


// Holds one process-wide record of the newest link, the registered schemes and the subscribers,
// and turns an arriving link into an event. A launch link must pass the scheme check and is then
// only stored, so the schemes have to be registered before it. A link opened while the app runs is
// stored at once, and its event goes through the main thread queue. The generation ties a queued
// event to the state it was posted from.
struct State {
  Event<const std::string&> activated;
  std::string absoluteURL;
  std::vector<std::string> schemes;  // lower case
  int generation = 0;
};

State& S() {
  static State state;
  return state;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Control characters could forge log lines or reach parsers that stop at them.
bool Acceptable(const std::string& url, const char* from) {
  if (url.empty()) {
    Log::Warning(std::string("[DeepLinks] Empty link ") + from + " is ignored");
    return false;
  }
  // Read as unsigned char, since a UTF-8 byte of 0x80 or more could be negative as plain char and
  // wrongly count as below 0x20.
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) {
      Log::Warning(std::string("[DeepLinks] Link ") + from + " with control characters is refused");
      return false;
    }
  }
  return true;
}

}  // namespace

Event<const std::string&>& DeepLinks::deepLinkActivated() { return S().activated; }

const std::string& DeepLinks::absoluteURL() { return S().absoluteURL; }

bool DeepLinks::SetLaunchLink(const std::string& url) {
  if (!Acceptable(url, "from the command line")) return false;
  if (!IsAppLink(url)) {
    Log::Warning("[DeepLinks] Link from the command line is not one of the app's; refused");
    return false;
  }
  S().absoluteURL = url;
  Log::Info("[DeepLinks] Launched with a link");
  return true;
}

bool DeepLinks::Open(std::string url) {
  if (!Acceptable(url, "opened")) return false;
  State& s = S();
  s.absoluteURL = url;
  const int generation = s.generation;
  // The closure owns its text: a second Open before the queue runs changes absoluteURL, but the
  // first event still carries the first link.
  MainThreadQueue::Post([generation, url = std::move(url)] {
    if (S().generation == generation) S().activated.Raise(url);
  });
  return true;
}

void DeepLinks::RegisterAppScheme(std::string scheme) {
  scheme = Lower(scheme);
  auto& schemes = S().schemes;
  if (!scheme.empty() && std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) {
    schemes.push_back(std::move(scheme));
  }
}

bool DeepLinks::IsAppLink(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  const std::string scheme = Lower(url.substr(0, colon));
  const auto& schemes = S().schemes;
  return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

void DeepLinks::ResetForTests() {
  State& s = S();
  const int generation = s.generation + 1;
  s.activated.Clear();
  s.absoluteURL.clear();
  s.schemes.clear();
  // Events still queued hold the old number and so raise nothing.
  s.generation = generation;
}

}  // namespace eng
