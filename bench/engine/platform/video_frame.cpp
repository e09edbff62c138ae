// What one new video frame of an ad costs on the phone's 1080 x 1920 frame
// buffer: decoding the next frame of a packaged clip and scaling it into the
// pop-up's texture, next to a bare fill and copy of the same buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/platform/video_decoder.h"
#include "engine/scene/resources.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Decodes the next frame; with `scale`, also draws it into the texture.
void RunVideoFrames(benchmark::State& state, bool scale) {
  auto file = eng::Resources::LoadFile("Video/Default", {".webm"});
  if (!file) {
    state.SkipWithError("no Video/Default.webm: build the tovalin_clips target");
    return;
  }
  auto bytes = std::make_shared<const std::string>(std::move(file->bytes));
  std::string error;
  auto decoder = eng::VideoDecoder::Open(bytes, "Video/Default", &error);
  if (!decoder) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto target = eng::Texture::Create(kWidth, kHeight);
  int64_t frame = 0;
  for (auto _ : state) {
    frame = (frame + 1) % decoder->frameCount();
    decoder->Seek(frame);
    if (scale) decoder->Draw(*target, eng::RectI{0, 0, kWidth, kHeight});
    benchmark::DoNotOptimize(target->Words());
  }
}
void BM_VideoFrameDecodeAndScale(benchmark::State& state) { RunVideoFrames(state, true); }
void BM_VideoFrameDecodeOnly(benchmark::State& state) { RunVideoFrames(state, false); }
BENCHMARK(BM_VideoFrameDecodeAndScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoFrameDecodeOnly)->Unit(benchmark::kMillisecond);

void BM_FillAndCopyFrameBuffer(benchmark::State& state) {
  std::vector<std::uint32_t> a(static_cast<size_t>(kWidth) * kHeight), b(a.size());
  for (auto _ : state) {
    std::memset(a.data(), 0x20, a.size() * 4);
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_FillAndCopyFrameBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
