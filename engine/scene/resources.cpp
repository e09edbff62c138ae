// Template registry and packaged text files.
#include "engine/scene/resources.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace eng {
namespace {
// Keeps a process-wide table of templates by path and builds objects from them, and reads packaged
// files from one root folder. Instantiating by path finds the template and hands it to the
// overload that picks a world and runs it. File loads ask RootFolder first, which prefers the test
// override, then the environment, then a folder search made once.
std::map<std::string, Prefab>& Prefabs() {
  static std::map<std::string, Prefab> prefabs;
  return prefabs;
}

std::string& RootOverride() {
  static std::string root;
  return root;
}

std::string ExecutableDir() {
  char buf[4096];
  // readlink writes no terminator; the byte held back leaves room for the one added below.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return {};
  buf[n] = '\0';
  return std::filesystem::path(buf).parent_path().string();
}
}  // namespace

// Registering a path again replaces its earlier template.
void Resources::RegisterPrefab(const std::string& path, Prefab prefab) { Prefabs()[path] = std::move(prefab); }

bool Resources::HasPrefab(const std::string& path) { return Prefabs().count(path) != 0; }

GameObject* Resources::Instantiate(const std::string& path, GameObject* parent) {
  auto it = Prefabs().find(path);
  if (it == Prefabs().end()) {
    Log::Error("[Resources] No template at path: " + path);
    return nullptr;
  }
  return Instantiate(it->second, parent);
}

GameObject* Resources::Instantiate(const Prefab& prefab, GameObject* parent) {
  // A parent's own world wins over the current one, so a child is built in the world that holds
  // its parent.
  World* world = parent ? &parent->world() : World::Current();
  if (!prefab || !world) {
    Log::Error("[Resources] Cannot instantiate an empty template or without a world");
    return nullptr;
  }
  // Stays open until the template returns, so all it builds falls inside the scope.
  World::BuildScope scope(*world);
  return prefab(*world, parent);
}

std::string Resources::FindRootFolder(const std::string& executableDir) {
  namespace fs = std::filesystem;
  // A build keeps them beside the binaries (or one level up, for the test
  // and bench binaries); an installed game in <prefix>/share/tovalin.
  for (const fs::path& candidate : {fs::path(executableDir) / "resources", fs::path(executableDir) / ".." / "resources",
                                    fs::path(executableDir) / ".." / "share" / "tovalin"}) {
    std::error_code ec;
    // The error code overload turns a failed lookup into a plain no instead of an exception.
    if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
  }
  return {};
}

std::string Resources::RootFolder() {
  if (!RootOverride().empty()) return RootOverride();
  // Read on each call, unlike the search below, and an empty value counts as unset.
  if (const char* env = std::getenv("TOVALIN_RESOURCES"); env && *env) return env;
  static const std::string found = [] {
    const std::string exeDir = ExecutableDir();
    std::string folder = FindRootFolder(exeDir);
    if (folder.empty()) {
      Log::Error("[Resources] No packaged resources beside " + exeDir +
                 " (looked for resources/ and ../share/tovalin/); set TOVALIN_RESOURCES");
      // Still a usable path, so later loads simply find no file and return nothing.
      folder = exeDir + "/resources";
    } else {
      Log::Info("[Resources] Packaged resources from " + folder);
    }
    return folder;
  }();
  return found;
}

void Resources::SetRootFolderForTests(const std::string& folder) { RootOverride() = folder; }

std::optional<std::string> Resources::LoadText(const std::string& path) {
  // The order decides: "a" tries a.json, then a.txt, then a itself, which is how a path with its
  // extension written out is found.
  auto file = LoadFile(path, {".json", ".txt", ""});
  if (!file) return std::nullopt;
  return std::move(file->bytes);
}

std::optional<Resources::File> Resources::LoadFile(const std::string& path,
                                                    std::initializer_list<const char*> extensions) {
  namespace fs = std::filesystem;
  // Matches two dots anywhere, so a name like "a..b" is refused as well.
  if (path.find("..") != std::string::npos) {
    Log::Error("[Resources] Refused resource path: " + path);
    return std::nullopt;
  }
  const fs::path base = fs::path(RootFolder()) / path;
  for (const char* ext : extensions) {
    fs::path file = base;
    // Appends rather than replaces, so "v1.2" becomes "v1.2.json".
    file += ext;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened passes the turn to the next extension.
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return File{text.str(), ext};
  }
  return std::nullopt;
}

}  // namespace eng
