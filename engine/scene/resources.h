// Packaged resources: object templates registered by path, and text assets
// read from the resources folder installed beside the binary. Main thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace eng {

class GameObject;
class World;

// A template ("prefab"): builds an object tree under `parent` (or as a root
// of the active scene when parent is null) and returns its root.
using Prefab = std::function<GameObject*(World& world, GameObject* parent)>;

struct Resources {
  // Registers a template under a path such as "Prefabs/UI/LoadingScreen".
  static void RegisterPrefab(const std::string& path, Prefab prefab);
  static bool HasPrefab(const std::string& path);
  // Builds the template under `parent`; the new tree's hooks run after the
  // whole build. Returns nullptr, with an error logged, for an unknown path.
  static GameObject* Instantiate(const std::string& path, GameObject* parent);
  // Builds a template held in a field.
  static GameObject* Instantiate(const Prefab& prefab, GameObject* parent);

  // The text of a packaged file, by path without extension:
  // "Localization/Tovalin_2_English" reads resources/Localization/Tovalin_2_English.json
  // (the first of .json, .txt, no extension that exists). nullopt when missing.
  static std::optional<std::string> LoadText(const std::string& path);
  // The bytes of the first of `path` + each of `extensions` that exists, and
  // the extension found; nullopt when none does. Same path rules as LoadText.
  struct File {
    std::string bytes;
    std::string extension;
  };
  static std::optional<File> LoadFile(const std::string& path, std::initializer_list<const char*> extensions);
  // The resources folder in use: $TOVALIN_RESOURCES, else the first of
  // "resources" beside the executable or one level up (a build) and
  // "../share/tovalin" (an installed game), found once from the executable's
  // own location and logged. Never the source tree.
  static std::string RootFolder();
  // The folder RootFolder() would pick for an executable in
  // `executableDir`, or "" when there is none.
  static std::string FindRootFolder(const std::string& executableDir);
  static void SetRootFolderForTests(const std::string& folder);
};

}  // namespace eng
