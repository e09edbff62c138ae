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

constexpr mode_t kPrivateFolderMode = 0700;

std::string& ExplicitPath() {
  static std::string path;
  return path;
}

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

std::string DataFolder::ResolveFromEnvironment(const EnvLookup& env) {
  if (const char* dir = env("TOVALIN_DATA_DIR"); IsSet(dir)) return MakeAbsolute(dir);
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = env("XDG_DATA_HOME"); IsSet(xdg) && xdg[0] == '/') {
    return MakeAbsolute(std::string(xdg) + "/tovalin");
  }
  std::string home;
  if (const char* h = env("HOME"); IsSet(h)) {
    home = h;
  } else {
    home = HomeFromPasswordDatabase();
  }
  if (home.empty()) {
    Log::Error("[DataFolder] No home folder known; using ./tovalin-data");
    return MakeAbsolute("tovalin-data");
  }
  return MakeAbsolute(home + "/.local/share/tovalin");
}

bool DataFolder::CreateFolder(const std::string& path) {
  if (path.empty()) return false;
  if (IsFolder(path)) return true;
  // Walk down from the root, creating each missing level privately.
  std::string partial;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    partial = path.substr(0, next);
    pos = next + 1;
    if (partial.empty() || IsFolder(partial)) continue;
    if (mkdir(partial.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
      ReportCreateFailure(path, errno);
      return false;
    }
  }
  if (!IsFolder(path)) {
    ReportCreateFailure(path, ENOTDIR);
    return false;
  }
  return true;
}

std::string DataFolder::Path() {
  std::string path = ExplicitPath();
  if (path.empty()) path = ResolveFromEnvironment([](const char* name) { return std::getenv(name); });
  CreateFolder(path);
  return path;
}

std::string DataFolder::TemporaryCachePath() {
  std::string path = Path() + "/cache";
  CreateFolder(path);
  return path;
}

}  // namespace eng
