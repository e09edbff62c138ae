// Chooses and creates the data folder; see data_folder.h for the order of sources.
#include "engine/base/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/base/log.h"

namespace eng {
namespace {

// Resolve turns an explicit path and an environment lookup into four folder paths without creating
// any of them. Current feeds it the path stored by SetPath and the process environment; Path,
// ConfigPath and TemporaryCachePath then create the folder they return through CreateFolder.
// Folders are resolved afresh on each call, so a later SetPath takes effect at once. This mode
// gives access to the owner alone.
constexpr mode_t kPrivateFolderMode = 0700;

std::string& ExplicitPath() {
  static std::string path;
  return path;
}

// Resolves against the current directory and folds "." and ".." by text alone, without following
// links. If that fails, the path comes back unchanged.
std::string MakeAbsolute(std::string_view path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
  if (ec) return std::string(path);
  return absolute.lexically_normal().string();
}

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

std::string HomeFromPasswordDatabase() {
  struct passwd pwd;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &pwd, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      IsSet(found->pw_dir)) {
    // pw_dir points into the local buffer, so it must be copied into the returned string before
    // the buffer goes.
    return found->pw_dir;
  }
  return {};
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One error line per failing folder, not one per caller.
void ReportCreateFailure(const std::string& path, int error) {
  static std::set<std::string> reported;
  if (!reported.insert(path).second) return;
  Log::Error("[DataFolder] Could not create folder " + path + ": " + std::strerror(error));
}

}  // namespace

void DataFolder::SetPath(std::string_view path) {
  ExplicitPath() = path.empty() ? std::string() : MakeAbsolute(path);
}

// Passes no explicit path, so a folder set with SetPath plays no part here.
std::string DataFolder::ResolveFromEnvironment(const EnvLookup& env) { return Resolve("", env).data; }

DataFolder::Folders DataFolder::Resolve(std::string_view explicitData, const EnvLookup& env) {
  Folders f;
  // A relative XDG_* folder is invalid and must be ignored.
  auto xdg = [&env](const char* name) -> std::string {
    const char* value = env(name);
    return IsSet(value) && value[0] == '/' ? MakeAbsolute(std::string(value) + "/tovalin") : std::string();
  };
  std::string chosen;
  if (!explicitData.empty()) {
    chosen = MakeAbsolute(explicitData);
  } else if (const char* dir = env("TOVALIN_DATA_DIR"); IsSet(dir)) {
    chosen = MakeAbsolute(dir);
  }
  // Read before the early return below, so a chosen data folder still leaves the runtime folder to
  // the session.
  if (const char* runtime = env("XDG_RUNTIME_DIR"); IsSet(runtime) && runtime[0] == '/') {
    f.runtime = MakeAbsolute(runtime);
  }
  if (!chosen.empty()) {
    f.data = f.config = chosen;
    f.cache = chosen + "/cache";
    return f;
  }
  std::string home;
  if (const char* h = env("HOME"); IsSet(h)) {
    home = h;
  } else {
    home = HomeFromPasswordDatabase();
  }
  if (home.empty()) {
    Log::Error("[DataFolder] No home folder known; using ./tovalin-data");
    f.data = f.config = MakeAbsolute("tovalin-data");
    f.cache = f.data + "/cache";
    return f;
  }
  f.data = xdg("XDG_DATA_HOME");
  if (f.data.empty()) f.data = MakeAbsolute(home + "/.local/share/tovalin");
  f.config = xdg("XDG_CONFIG_HOME");
  if (f.config.empty()) f.config = MakeAbsolute(home + "/.config/tovalin");
  f.cache = xdg("XDG_CACHE_HOME");
  if (f.cache.empty()) f.cache = MakeAbsolute(home + "/.cache/tovalin");
  return f;
}

bool DataFolder::CreateFolder(const std::string& path) {
  if (path.empty()) return false;
  if (IsFolder(path)) return true;
  // Walk down from the root, creating each missing level privately.
  std::string partial;
  size_t pos = 0;
  // For "/a/b" the prefixes are "", "/a" and "/a/b"; the empty one, before the leading slash, is
  // skipped.
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    partial = path.substr(0, next);
    pos = next + 1;
    if (partial.empty() || IsFolder(partial)) continue;
    // EEXIST is tolerated because another process may have made the folder since the check.
    if (mkdir(partial.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
      ReportCreateFailure(path, errno);
      return false;
    }
  }
  // EEXIST can also mean that a plain file holds the name, so the result is checked again before
  // success is reported.
  if (!IsFolder(path)) {
    ReportCreateFailure(path, ENOTDIR);
    return false;
  }
  return true;
}

namespace {
DataFolder::Folders Current() {
  return DataFolder::Resolve(ExplicitPath(), [](const char* name) { return std::getenv(name); });
}
}  // namespace

std::string DataFolder::Path() {
  std::string path = Current().data;
  CreateFolder(path);
  return path;
}

std::string DataFolder::ConfigPath() {
  std::string path = Current().config;
  CreateFolder(path);
  return path;
}

std::string DataFolder::TemporaryCachePath() {
  std::string path = Current().cache;
  CreateFolder(path);
  return path;
}

std::string DataFolder::RuntimePath() { return Current().runtime; }

}  // namespace eng
