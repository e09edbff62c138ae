// What every fuzz target shares: a quiet log, a data folder of its own and
// a way to stop on a broken property.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/data_folder.h"
#include "engine/base/log.h"
#include "engine/base/saved_settings.h"

namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Lines are formatted as the game would, then dropped: writing them out would
// slow every run down to the console's speed.
inline void QuietLog() {
  static const bool once = [] {
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    return true;
  }();
  (void)once;
}

// A data folder for this process, removed when it ends.
inline const std::string& DataFolder() {
  // Never freed: the clean-up at exit runs after the statics are gone.
  static const std::string* path = [] {
    // Saved settings sync every write; in memory that costs next to nothing.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    auto* p = new std::string((base / ("tovalin-fuzz-" + std::to_string(getpid()))).string());
    std::filesystem::create_directories(*p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(DataFolder(), ec);
    });
    return p;
  }();
  return *path;
}

// Points the data folder and the saved settings at this process's folder.
inline void UseOwnDataFolder() {
  static const bool once = [] {
    eng::DataFolder::SetPath(DataFolder());
    eng::SavedSettings::ResetForTests(DataFolder());
    return true;
  }();
  (void)once;
}

// A broken property: say which and stop, so libFuzzer keeps the input.
[[noreturn]] inline void Broken(const char* property, std::string_view detail = {}) {
  std::fprintf(stderr, "property broken: %s\n%.*s\n", property, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace fuzz
