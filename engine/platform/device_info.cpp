// Reads the machine's facts from uname, /etc/os-release, /proc and /sys, and
// keeps the device id in its own file.
#include "engine/platform/device_info.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>

#include "engine/base/atomic_file.h"
#include "engine/base/data_folder.h"
#include "engine/base/log.h"

namespace eng {
namespace {

// Gathers facts about the machine from system calls and small text files, and cleans them for use
// as request fields. Parsing is kept apart from reading: the parsers take text or an environment
// lookup, and the public getters feed them the real sources. Slow or steady facts go through one
// shared cache that is filled on first use, and a missing source leads to a fallback value instead
// of an error. The device id is the one fact that is also written to disk, so that it outlives the
// run.
constexpr size_t kDeviceIdLength = 32;
constexpr unsigned kPrivateFileMode = 0600;
// Firmware strings go into every request; keep a broken table from bloating them.
constexpr size_t kMaxFieldLength = 128;

// An empty optional means not read yet, which differs from a fact that was read and came out as a
// fallback. Host name, memory size and language are not held here and are read on each call.
struct Cache {
  std::optional<std::string> operatingSystem;
  std::optional<std::string> deviceModel;
  std::optional<std::string> deviceId;
  std::optional<std::string> processor;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Returns a view into the caller's text, so that text must outlive the result. The casts matter
// because isspace is undefined for negative values other than EOF.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Trimmed, control characters dropped, length capped: safe for a form field and a log line.
std::string CleanField(std::string_view text) {
  std::string out;
  for (char c : Trim(text)) {
    auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so UTF-8 names stay readable.
    if (u < 0x20 || u == 0x7f) continue;
    out += c;
    if (out.size() >= kMaxFieldLength) break;
  }
  return out;
}

std::string ReadSmallFile(const std::string& path) {
  std::string text;
  std::string error;
  // The error text is dropped on purpose of the return type: an unreadable file looks like an
  // empty one, and callers have one case to handle with their fallback.
  if (!AtomicFile::Read(path, &text, &error)) return {};
  return text;
}

// Accepts exactly the form NewDeviceId writes. Upper-case hex digits fail, so a file holding them
// gets a new id.
bool IsDeviceId(std::string_view text) {
  if (text.size() != kDeviceIdLength) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Draws 16 random bytes and writes each as two hex digits, giving the 32 characters IsDeviceId
// asks for.
std::string NewDeviceId() {
  unsigned char bytes[kDeviceIdLength / 2];
  size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from `got`. Any other error leaves the array short for the fallback below.
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got += static_cast<size_t>(n);
  }
  if (got < sizeof bytes) {
    std::random_device device;
    // Overwrites the whole array, including bytes already drawn, so no count of the good ones is
    // needed.
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
  }
  static const char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // High half first: byte 0x3f becomes "3f".
    id += kHex[b >> 4];
    id += kHex[b & 0xf];
  }
  return id;
}

// Matches a whole language code, not just its letters: "es_ES.UTF-8" and "ES" match "es", but
// "est" does not, because 't' is no separator. Only the locale is lowered, so `language` must be
// given in lower case.
bool StartsWithLanguage(std::string_view locale, std::string_view language) {
  if (locale.size() < language.size()) return false;
  for (size_t i = 0; i < language.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(locale[i])) != language[i]) return false;
  }
  if (locale.size() == language.size()) return true;
  char next = locale[language.size()];
  return next == '_' || next == '-' || next == '.' || next == '@';
}

}  // namespace

std::string DeviceInfo::AppVersion() { return TOVALIN_VERSION; }

std::string DeviceInfo::FormatOperatingSystem(std::string_view sysname, std::string_view release,
                                              std::string_view machine, std::string_view prettyName) {
  std::string text(sysname);
  // Empty parts are skipped together with their space, so a failed uname leaves "Linux" without
  // trailing blanks.
  for (auto part : {release, machine}) {
    if (part.empty()) continue;
    if (!text.empty()) text += ' ';
    text += part;
  }
  if (!prettyName.empty()) {
    text += text.empty() ? "" : " ";
    text += "(" + std::string(prettyName) + ")";
  }
  return text;
}

std::string DeviceInfo::PrettyNameFromOsRelease(std::string_view text) {
  constexpr std::string_view kKey = "PRETTY_NAME=";
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // Moves on before the line is looked at, so the `continue` below cannot loop on the same line.
    // A last line without a newline leaves the rest empty and ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.substr(0, kKey.size()) != kKey) continue;
    std::string_view value = line.substr(kKey.size());
    std::string out;
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
      char quote = value.front();
      for (size_t i = 1; i < value.size() && value[i] != quote; ++i) {
        // Inside double quotes a backslash makes the next character literal, so "A \"B\"" is read
        // as A "B". Inside single quotes it is kept as an ordinary character. Text after the
        // closing quote is ignored.
        if (quote == '"' && value[i] == '\\' && i + 1 < value.size()) ++i;
        out += value[i];
      }
    } else {
      out = value;
    }
    return CleanField(out);
  }
  return {};
}

std::string DeviceInfo::CpuModelFromCpuInfo(std::string_view text) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // The key is padded with tabs before the colon in /proc/cpuinfo, hence the trim. The block
    // repeats for each logical processor, and the first one is enough.
    if (Trim(line.substr(0, colon)) != "model name") continue;
    return CleanField(line.substr(colon + 1));
  }
  return {};
}

DeviceLanguage DeviceInfo::LanguageFromEnvironment(const EnvLookup& env) {
  // LANGUAGE is a list of preferences; the first one the game ships decides.
  if (const char* list = env("LANGUAGE"); list != nullptr && list[0] != '\0') {
    std::string_view rest(list);
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      std::string_view entry = rest.substr(0, colon);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      // With "fr:es:en" the French entry is passed over and Spanish wins. A list naming neither
      // language falls through to the variables below.
      if (StartsWithLanguage(entry, "es")) return DeviceLanguage::Spanish;
      if (StartsWithLanguage(entry, "en")) return DeviceLanguage::English;
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = env(name);
    if (value == nullptr || value[0] == '\0') continue;
    // The first variable with a value settles it, even if it names neither language: LC_ALL=C with
    // LANG=es_ES gives English.
    return StartsWithLanguage(value, "es") ? DeviceLanguage::Spanish : DeviceLanguage::English;
  }
  return DeviceLanguage::English;
}

std::string DeviceInfo::OperatingSystem() {
  auto& cached = TheCache().operatingSystem;
  if (!cached) {
    struct utsname names{};
    std::string sysname = "Linux", release, machine;
    if (uname(&names) == 0) {
      sysname = names.sysname;
      release = names.release;
      machine = names.machine;
    }
    std::string osRelease = ReadSmallFile("/etc/os-release");
    if (osRelease.empty()) osRelease = ReadSmallFile("/usr/lib/os-release");
    cached = FormatOperatingSystem(CleanField(sysname), CleanField(release), CleanField(machine),
                                   PrettyNameFromOsRelease(osRelease));
  }
  return *cached;
}

std::string DeviceInfo::DeviceType() { return "Desktop"; }

std::string DeviceInfo::DeviceModel() {
  auto& cached = TheCache().deviceModel;
  if (!cached) {
    std::string model = CleanField(ReadSmallFile("/sys/class/dmi/id/product_name"));
    cached = model.empty() ? "PC" : model;
  }
  return *cached;
}

std::string DeviceInfo::LoadOrCreateDeviceId(const std::string& folder) {
  std::string path = folder + "/device_id";
  std::string text;
  std::string error;
  struct stat st;
  // Checked first so that an ordinary first start, with no file yet, makes an id without a
  // warning.
  if (stat(path.c_str(), &st) == 0) {
    // A symbolic link at this path is refused and handled like an unreadable file.
    if (AtomicFile::Read(path, &text, &error, AtomicFile::Links::Refuse)) {
      std::string_view id = Trim(text);
      if (IsDeviceId(id)) return std::string(id);
      Log::Warning("[DeviceInfo] " + path + " holds no valid device id; making a new one");
    } else {
      Log::Warning("[DeviceInfo] Could not read " + path + ": " + error + "; making a new device id");
    }
  }
  std::string id = NewDeviceId();
  DataFolder::CreateFolder(folder);
  // A failed write does not fail the call. DeviceUniqueIdentifier caches the returned id, so it
  // stays the same until the app ends.
  if (!AtomicFile::Write(path, id + "\n", kPrivateFileMode, &error)) {
    Log::Error("[DeviceInfo] Could not save the device id in " + path + ": " + error +
               "; it lasts for this run only");
  }
  return id;
}

std::string DeviceInfo::DeviceUniqueIdentifier() {
  auto& cached = TheCache().deviceId;
  if (!cached) cached = LoadOrCreateDeviceId(DataFolder::Path());
  return *cached;
}

std::string DeviceInfo::DeviceName() {
  char name[HOST_NAME_MAX + 1] = {};
  // gethostname may leave a cut name without its ending zero. Passing one byte less than the
  // zeroed buffer keeps the last zero in place.
  if (gethostname(name, sizeof name - 1) != 0) return "unknown";
  std::string clean = CleanField(name);
  return clean.empty() ? "unknown" : clean;
}

std::string DeviceInfo::ProcessorType() {
  auto& cached = TheCache().processor;
  if (!cached) {
    std::string model = CpuModelFromCpuInfo(ReadSmallFile("/proc/cpuinfo"));
    if (model.empty()) {
      struct utsname names{};
      if (uname(&names) == 0) model = CleanField(names.machine);
    }
    cached = model.empty() ? "unknown" : model;
  }
  return *cached;
}

int DeviceInfo::SystemMemorySize() {
  struct sysinfo info{};
  if (sysinfo(&info) != 0) return 0;
  // totalram counts units of mem_unit bytes, and is widened before multiplying so a 32-bit long
  // cannot overflow. For example, 4194304 units of 4096 bytes are 17179869184 bytes, or 16384
  // megabytes.
  unsigned long long bytes = static_cast<unsigned long long>(info.totalram) * info.mem_unit;
  unsigned long long megabytes = bytes / (1024ull * 1024ull);
  return megabytes > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(megabytes);
}

DeviceLanguage DeviceInfo::SystemLanguage() {
  return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

void DeviceInfo::ResetForTests() { TheCache() = Cache{}; }

}  // namespace eng
