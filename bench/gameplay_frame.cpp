// One frame of play: a full grid, a finger moving over it and ten live items
// (bombs warning and firing, checkpoints counting), with the hit tests.
#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "tests/gameplay/play_field.h"

namespace {

void BM_GameplayFrame(benchmark::State& state) {
  eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
  play_field::PlayField f;
  eng::Random::InitState(7);
  f.lives->InitLifeHandler(3, [] {}, [] {});
  f.loop->playing = true;
  f.TouchDown({0, 0});
  f.host.Step();
  const ItemType types[] = {ItemType::Bomb_3x3, ItemType::CheckPt_3x3, ItemType::Bomb_2x2, ItemType::Bomb,
                            ItemType::CheckPoint};
  int frame = 0;
  for (auto _ : state) {
    // Keep ten items alive, replacing the ones whose life ended.
    state.PauseTiming();
    while (f.spawner->ActiveItems().size() < 10) {
      ItemData d;
      d.type = types[eng::Random::Range(0, 5)];
      d.x = eng::Random::Range(0, 7);
      d.y = eng::Random::Range(0, 10);
      f.spawner->SpawnItem(d);
    }
    // Off the items' cells most of the time, so the lives are not spent at once.
    f.TouchMove({static_cast<float>((frame * 7) % 700 - 350), 520});
    ++frame;
    state.ResumeTiming();
    f.host.Step();
  }
  eng::Log::SetSink({});
}
BENCHMARK(BM_GameplayFrame)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
