// What one frame of the main event costs the software renderer on the phone's
// 1080 x 1920 frame buffer: the background, the 7 x 10 grid of nodes and ten
// cached labels, next to a bare SDL fill and copy of the same buffer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/ui/rendered_text.h"

namespace {

// The frame is portrait. Node step minus node size leaves a 20 pixel gap between neighbouring
// nodes.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kColumns = 7;
constexpr int kRows = 10;
constexpr float kNodeSize = 100;
constexpr float kNodeStep = 120;

// Fills a texture pixel by pixel: red grows with x, green with y, and blue stays at 90. Benchmarks
// call it before their timed loop, so this slow fill is not part of any figure.
std::shared_ptr<eng::Texture> Gradient(int w, int h, bool translucent) {
  std::shared_ptr<eng::Texture> t = eng::Texture::Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // In a texture 100 wide, alpha runs from 128 at x = 0 to 128 + 99 * 127 / 100 = 253 at x =
      // 99, so a translucent texture has no fully opaque pixel.
      const auto a = translucent ? static_cast<std::uint8_t>(128 + (x * 127) / w) : std::uint8_t{255};
      t->SetPixel(x, y, eng::Rgba8{static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h), 90, a});
    }
  }
  return t;
}

void BM_FrameBackgroundGridLabels(benchmark::State& state) {
  auto frame = eng::RenderTarget::Create(kWidth, kHeight);
  auto background = Gradient(kWidth, kHeight, false);
  // The same 100 x 100 as kNodeSize, so the upright grid draws the node at its own size.
  auto node = Gradient(100, 100, true);
  std::string error;
  auto fonts = eng::FontCache::Create(&error);
  if (!fonts) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Declared outside the loop so that what each label has cached lasts from one iteration to the
  // next.
  eng::RenderedText labels[10];
  eng::TextStyle style;
  style.fontSize = 48;
  style.boxWidth = 900;
  style.hAlign = eng::HAlign::Center;
  const std::string texts[10] = {"<sprite index= 1>120 + <sprite index= 0>30",
                                 "<mspace=35>01</mspace>:<mspace=35>59</mspace>:<mspace=35>07</mspace>",
                                 "Lives: 3",
                                 "<#0000FFFF><u><link=https://example.org>example.org</link></u></color>",
                                 "Place your finger",
                                 "Round 2",
                                 "WIN 100",
                                 "<color=#FFCC00>Bonus</color> x2",
                                 "12,345 players",
                                 "Tap to continue"};
  eng::DrawOptions nodeOptions;
  nodeOptions.alpha = 0.8f;
  for (auto _ : state) {
    frame->DrawTexture(*background, eng::QuadFromRect(eng::RectF{0, 0, kWidth, kHeight}));
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) {
        // Columns start at x = 120 to 840 and rows at y = 360 to 1440, so the last node ends at
        // 940 x 1540, inside the frame.
        const eng::RectF rect{120 + c * kNodeStep, 360 + r * kNodeStep, kNodeSize, kNodeSize};
        frame->DrawTexture(*node, eng::QuadFromRect(rect), nodeOptions);
      }
    }
    for (int i = 0; i < 10; ++i) {
      labels[i].Update(*fonts, texts[i], style);  // cached after the first frame
      // With a 900 wide box, x = 90 leaves equal margins in the 1080 wide frame; the labels start
      // at y = 60, 240 and so on to 1680.
      labels[i].Draw(*frame, 90, 60 + i * 180.0f);
    }
    // Makes the pixels count as used, so the compiler can't drop the drawing as dead work.
    benchmark::DoNotOptimize(frame->texture()->Words());
    benchmark::ClobberMemory();
  }
  // One item is one frame, so the reported items per second are frames per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameBackgroundGridLabels)->Unit(benchmark::kMillisecond);

// The same grid turned a little: the span rasterizer instead of the fast path.
void BM_FrameTurnedGrid(benchmark::State& state) {
  // Nothing clears the target between iterations: nodes are drawn over the previous frame's
  // result, and the time covers the 70 nodes alone.
  auto frame = eng::RenderTarget::Create(kWidth, kHeight);
  auto node = Gradient(100, 100, true);
  eng::DrawOptions nodeOptions;
  nodeOptions.alpha = 0.8f;
  for (auto _ : state) {
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) {
        const eng::RectF rect{120 + c * kNodeStep, 360 + r * kNodeStep, kNodeSize, kNodeSize};
        frame->DrawTexture(*node, eng::QuadFromRect(rect, 15), nodeOptions);
      }
    }
    benchmark::DoNotOptimize(frame->texture()->Words());
  }
}
BENCHMARK(BM_FrameTurnedGrid)->Unit(benchmark::kMillisecond);

// A full-screen dissolve of the blocker image.
void BM_FullScreenDissolve(benchmark::State& state) {
  auto frame = eng::RenderTarget::Create(kWidth, kHeight);
  auto blocker = Gradient(kWidth, kHeight, false);
  eng::DrawOptions options;
  options.dissolve = 0.5f;
  for (auto _ : state) {
    frame->DrawTexture(*blocker, eng::QuadFromRect(eng::RectF{0, 0, kWidth, kHeight}), options);
    benchmark::DoNotOptimize(frame->texture()->Words());
  }
}
BENCHMARK(BM_FullScreenDissolve)->Unit(benchmark::kMillisecond);

// Baselines: what SDL itself takes to fill and to copy the frame buffer.
void BM_SdlFillFrame(benchmark::State& state) {
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  // A raw ARGB8888 pixel value; the increment gives each fill a new colour, 0xFF102030 and then
  // 0xFF102031.
  Uint32 colour = 0xFF102030u;
  for (auto _ : state) {
    SDL_FillRect(frame, nullptr, colour++);
    benchmark::DoNotOptimize(frame->pixels);
  }
  SDL_FreeSurface(frame);
}
BENCHMARK(BM_SdlFillFrame)->Unit(benchmark::kMillisecond);

void BM_SdlCopyFrame(benchmark::State& state) {
  // Both surfaces share size and format, so the blit needs no scaling or pixel conversion.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  // SDL gives surfaces with an alpha channel blend mode by default; without this line the blit
  // would blend instead of copy.
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_FillRect(source, nullptr, 0xFF405060u);
  for (auto _ : state) {
    SDL_BlitSurface(source, nullptr, frame, nullptr);
    benchmark::DoNotOptimize(frame->pixels);
  }
  SDL_FreeSurface(frame);
  SDL_FreeSurface(source);
}
BENCHMARK(BM_SdlCopyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
