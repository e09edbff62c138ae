// What applying a full status reply of the stand-in backend costs: the
// store's parse, its log lines (masked) and every member applied. The floor
// is reading the same text as JSON once; a status poll pays both every 30 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "core/data/player_data_manager.h"
#include "core/net/credential_redaction.h"
#include "engine/base/data_folder.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/saved_settings.h"

namespace {

// A status reply as tovalin-backend sends it (captured from it; the fuzz
// targets start from the same file).
std::string StatusReply() {
  std::ifstream in(TOVALIN_STATUS_REPLY, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Setting {
  Setting() {
    folder = (std::filesystem::temp_directory_path() / ("tovalin-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    eng::DataFolder::SetPath(folder);
    eng::SavedSettings::ResetForTests(folder);
    // Lines are built and masked as the game does, then dropped: writing
    // them out measures the console, not the store.
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
  }
  ~Setting() {
    eng::Log::SetSink(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
};

void BM_ParseStatusReply_Floor(benchmark::State& state) {
  const std::string reply = StatusReply();
  for (auto _ : state) benchmark::DoNotOptimize(eng::json::Parse(reply));
  state.counters["bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_ParseStatusReply_Floor)->Unit(benchmark::kMicrosecond);

void BM_SetPlayerStats_StatusReply(benchmark::State& state) {
  Setting setting;
  const std::string reply = StatusReply();
  if (reply.empty()) {
    state.SkipWithError("no status reply at " TOVALIN_STATUS_REPLY);
    return;
  }
  int64_t lines = 0;
  eng::Log::SetSink([&lines](eng::LogLevel, std::string_view) { ++lines; });
  for (auto _ : state) PlayerDataManager::SetPlayerStats(reply);
  state.counters["bytes"] = static_cast<double>(reply.size());
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
  PlayerDataManager::ResetForTests();
}
BENCHMARK(BM_SetPlayerStats_StatusReply)->Unit(benchmark::kMicrosecond);

void BM_RedactCredentials_StatusReply(benchmark::State& state) {
  Setting setting;
  const std::string reply = StatusReply();
  for (auto _ : state) benchmark::DoNotOptimize(RedactCredentials(reply));
}
BENCHMARK(BM_RedactCredentials_StatusReply)->Unit(benchmark::kMicrosecond);

}  // namespace
