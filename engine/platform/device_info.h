// What the game tells its backend about the machine it runs on: the nine
// device fields of every request, and the language to start in.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The languages the game ships; the system language picks one at first start.
enum class DeviceLanguage { English, Spanish };

// Facts about this machine and app build. Values that cannot change during a
// run are read once and cached. Main thread only.
class DeviceInfo {
 public:
  using EnvLookup = std::function<const char*(const char*)>;

  DeviceInfo() = delete;

  // The app's version text, e.g. "2.0.0".
  static std::string AppVersion();
  // Kernel and distribution, e.g. "Linux 6.1.0-18-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))".
  static std::string OperatingSystem();
  // Always "Desktop": the kind of device this build runs on.
  static std::string DeviceType();
  // The machine's product name from its firmware tables, or "PC".
  static std::string DeviceModel();
  // A random 32-hex-digit id made on first use and kept in "device_id" in the
  // data folder (apart from the saved settings, which a log-out wipes). When
  // the file cannot be written the id lasts for this run only (error logged).
  static std::string DeviceUniqueIdentifier();
  // The host name, or "unknown".
  static std::string DeviceName();
  // The processor's model name, or the machine architecture.
  static std::string ProcessorType();
  // Installed memory in megabytes (0 when unknown).
  static int SystemMemorySize();
  // Spanish when the first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that is set
  // asks for Spanish; English otherwise.
  static DeviceLanguage SystemLanguage();

  // Pure parts, exposed for tests.
  static DeviceLanguage LanguageFromEnvironment(const EnvLookup& env);
  // PRETTY_NAME from the text of an os-release file, unquoted; "" if absent.
  static std::string PrettyNameFromOsRelease(std::string_view text);
  // The first "model name" in the text of /proc/cpuinfo; "" if absent.
  static std::string CpuModelFromCpuInfo(std::string_view text);
  static std::string FormatOperatingSystem(std::string_view sysname, std::string_view release,
                                           std::string_view machine, std::string_view prettyName);
  // Reads `folder`/device_id, or makes a new id and saves it there. A file
  // that holds no valid id is replaced (warning logged).
  static std::string LoadOrCreateDeviceId(const std::string& folder);
  // Forgets the cached values so the next calls read them again.
  static void ResetForTests();
};

}  // namespace eng
