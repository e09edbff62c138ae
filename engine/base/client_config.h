// The client's configuration: backend and web addresses, the request
// easter egg, translation service access, network and video time limits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One set of named settings with three layers: built-in defaults, then
// "config.json" in the data folder, then the command line, which always wins
// whatever order the layers were loaded in. Every setting is a text or a
// non-negative integer; a value of the wrong kind or out of range is refused
// with an error and the lower layer stays in force. Secret values (the
// translation token) never reach the log. Main thread only.
//
// The file is read on first use from DataFolder::ConfigPath() unless Load() was
// called before.
class ClientConfig {
 public:
  ClientConfig() = delete;

  // Reads `<folder>/config.json`, replacing what an earlier file gave.
  // A missing file gives the defaults silently; a file that is not a JSON
  // object gives the defaults after an error log and returns false; a bad
  // value or an unknown key is logged and skipped (returns false).
  static bool Load(const std::string& folder);

  // The command-line layer, which wins over the file: `key` as in the file
  // with its value as text ("--set key=value"). An unknown key or a value of
  // the wrong kind or range is refused with a warning (returns false) and the
  // lower layers stay in force.
  static bool SetFromCommandLine(std::string_view key, std::string_view value);
  // The same from one "key=value" text.
  static bool SetFromCommandLine(std::string_view keyEqualsValue);
  // "--backend URL": the API base address on the command-line layer.
  static bool SetBackend(std::string_view url);

  // Back to defaults with no file and no command line; `folder`, when not
  // empty, is then loaded as by Load().
  static void ResetForTests(const std::string& folder = {});

  // A setting by its key in the file, as text (integers in decimal), or
  // nullopt for an unknown key.
  static std::optional<std::string> Get(std::string_view key);
  // Every key this class knows, in file order.
  static std::vector<std::string> Keys();

  // The game backend's base address; its path ends in "/v1/" (an address
  // ending in "/v1" is given the slash; any other is used as is, with a warning
  // when it was set).
  static std::string ApiBaseUrl();
  // The game's web host for the sign-in pages.
  static std::string WebHost();
  // Secret: the auth token a verify request offers the backend as its sample
  // reply; empty unless configured.
  static std::string DefaultAuthToken();
  // The fixed 26-character text sent with every request.
  static std::string EasterEgg();
  static std::string TranslationApiUrl();
  static std::string TranslationProjectId();
  // Secret: empty means the translation service is not used.
  static std::string TranslationApiToken();
  static std::string WebsiteUrl();
  static std::string DefaultPromoLink();
  static std::string HostChannelHandle();
  static std::string HostChannelUrl();
  static int ConnectTimeoutSeconds();
  static int LowSpeedLimitBytes();
  static int LowSpeedTimeSeconds();
  // How long a video may take to get ready before it counts as failed;
  // 0 lets it take as long as it needs.
  static int VideoPrepareTimeoutSeconds();
  // How the desktop purchase sheet ends: "ask" (shown to the player, the
  // default), or answered at once with "buy", "cancel" or "decline" (headless
  // runs and demos).
  static std::string PurchaseSheet();

  static constexpr size_t kEasterEggLength = 26;
};

}  // namespace eng
