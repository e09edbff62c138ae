// One frame of the game screen drawn through the UI layer on the full
// 1080 x 1920 reference canvas: a full-screen background, the 7 x 10 grid of
// nodes and ten labels, next to one fill and one copy of the same frame
// buffer in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

struct GameScreen {
  eng::TestHost host;
  std::unique_ptr<eng::RenderTarget> frame = eng::RenderTarget::Create(kWidth, kHeight);

  GameScreen() {
    eng::Screen::SetSize(kWidth, kHeight);
    eng::UiSystem::Install(host.world());
    auto* camera = host.CreateObject("Main Camera")->AddComponent<eng::Camera>();
    auto* canvas = host.CreateObject("Canvas")->AddComponent<eng::Canvas>();
    canvas->worldCamera = camera;
    eng::GameObject* root = &canvas->gameObject();
    auto* background = host.CreateObject("Background", root);
    background->rectTransform().SetAnchorMin({0, 0});
    background->rectTransform().SetAnchorMax({1, 1});
    background->rectTransform().SetSizeDelta({0, 0});
    background->AddComponent<eng::Image>()->color = eng::Color{0.93f, 0.27f, 0.51f, 1};
    for (int column = 0; column < 7; ++column) {
      for (int row = 0; row < 10; ++row) {
        auto* node = host.CreateObject("Node", root);
        node->rectTransform().SetAnchoredPosition({-360.0f + 120 * column, -540.0f + 120 * row});
        node->rectTransform().SetSizeDelta({100, 100});
        node->AddComponent<eng::Image>()->color = eng::Color{1, 1, 1, 0.6f};
      }
    }
    for (int i = 0; i < 10; ++i) {
      auto* o = host.CreateObject("Label", root);
      o->rectTransform().SetAnchoredPosition({0, 700.0f - 60 * i});
      o->rectTransform().SetSizeDelta({900, 60});
      auto* label = o->AddComponent<eng::TextLabel>();
      label->text = "Players remaining: <mspace=30>" + std::to_string(1000 + i) + "</mspace>";
      label->fontSize = 48;
    }
    host.Step();
  }
  ~GameScreen() { eng::Screen::SetSize(1080, 1920); }
};

void BM_UiFrame(benchmark::State& state) {
  GameScreen screen;
  for (auto _ : state) {
    eng::UiRenderer::DrawScreen(*screen.frame);
    benchmark::DoNotOptimize(screen.frame->texture()->surface()->pixels);
  }
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond);

void BM_FillAndCopyFrame(benchmark::State& state) {
  GameScreen screen;
  SDL_Surface* dst = screen.frame->texture()->surface();
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  // A plain copy: in SDL's default blend mode a transparent source would
  // change nothing and cost more than the copy it stands for.
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  for (auto _ : state) {
    SDL_FillRect(dst, nullptr, SDL_MapRGBA(dst->format, 30, 60, 90, 255));
    SDL_BlitSurface(src, nullptr, dst, nullptr);
    benchmark::DoNotOptimize(dst->pixels);
  }
  SDL_FreeSurface(src);
}
BENCHMARK(BM_FillAndCopyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
