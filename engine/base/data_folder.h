// Where the game keeps what must outlive a run: saved settings and the device
// id (data), the client configuration (config), generated images (cache) and
// the link socket (runtime), each by the desktop's folder rules.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The app's one data folder. The path is chosen once: an explicit path (the
// "--data-dir DIR" option), else $TOVALIN_DATA_DIR, else
// $XDG_DATA_HOME/tovalin, else ~/.local/share/tovalin. Folders are created on
// first use with mode 0700 because they hold the player's tokens.
// Main thread only.
class DataFolder {
 public:
  // Looks up an environment variable; returns nullptr when it is not set.
  using EnvLookup = std::function<const char*(const char*)>;

  DataFolder() = delete;

  // Uses `path` from now on (made absolute); the folder is created on the
  // next call of Path(). An empty path goes back to the environment default.
  static void SetPath(std::string_view path);

  // The folder, created if needed. When it cannot be created an error is
  // logged (once per path) and the path is still returned: whatever is
  // written there later fails and logs on its own.
  static std::string Path();

  // The cache folder (see Resolve), created if needed. Its contents may be
  // deleted at any time between runs; nothing there is precious.
  static std::string TemporaryCachePath();

  // The folder the environment asks for, without creating anything:
  // TOVALIN_DATA_DIR, else XDG_DATA_HOME (only when absolute) + "/tovalin",
  // else HOME + "/.local/share/tovalin". Empty variables count as unset.
  static std::string ResolveFromEnvironment(const EnvLookup& env);

  // Every folder of the game, as the rules give them for an explicit data
  // folder (`explicitData`, "" when none) and the environment. A data folder
  // chosen by --data-dir or TOVALIN_DATA_DIR holds the configuration and the
  // cache too ("<data>/cache"), so a run given only a data folder never reads
  // the user's. Otherwise: XDG_CONFIG_HOME (absolute) or ~/.config, and
  // XDG_CACHE_HOME (absolute) or ~/.cache, each + "/tovalin". `runtime` is
  // XDG_RUNTIME_DIR when it is absolute, else "" (use the data folder).
  struct Folders {
    std::string data;
    std::string config;
    std::string cache;
    std::string runtime;
  };
  static Folders Resolve(std::string_view explicitData, const EnvLookup& env);

  // The configuration folder ("config.json"), created if needed.
  static std::string ConfigPath();
  // The per-user runtime folder for sockets, or "" when the desktop gives
  // none. Never created: the session owns it.
  static std::string RuntimePath();

  // Creates `path` and any missing parents with mode 0700. Returns true when
  // the folder exists afterwards (an existing folder keeps its mode).
  static bool CreateFolder(const std::string& path);
};

}  // namespace eng
