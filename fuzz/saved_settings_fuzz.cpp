// Saved settings: any file found in the data folder is read or moved aside,
// and what the game then saves reads back after a restart.
#include <fstream>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string& folder = fuzz::DataFolder();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry, ec);
  {
    std::ofstream file(std::filesystem::path(folder) / "settings.json", std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  eng::SavedSettings::ResetForTests(folder);
  (void)eng::SavedSettings::GetString("PlayerToken");
  (void)eng::SavedSettings::GetInt("TotalPlayCount");
  if (!eng::SavedSettings::SetString("PlayerToken", "fuzz-token") || !eng::SavedSettings::SetInt("TotalPlayCount", 7)) {
    return 0;  // kept in memory only: the file could be neither read nor moved
  }
  eng::SavedSettings::ResetForTests(folder);
  if (eng::SavedSettings::GetString("PlayerToken") != "fuzz-token" || eng::SavedSettings::GetInt("TotalPlayCount") != 7) {
    fuzz::Broken("saved settings did not read back after a restart");
  }
  return 0;
}
