// The frame buffer and its drawers.
#include "engine/render/display.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/base/screen.h"
#include "engine/scene/world.h"

namespace eng {
namespace {
struct State {
  std::unique_ptr<RenderTarget> frame;
  std::vector<std::function<void(RenderTarget&)>> drawers;
  std::shared_ptr<bool> alive;
};
State& Current() {
  static State state;
  return state;
}

void DrawFrame() {
  State& s = Current();
  const int w = Screen::width();
  const int h = Screen::height();
  if (!s.frame || s.frame->width() != w || s.frame->height() != h) s.frame = RenderTarget::Create(w, h);
  if (!s.frame) return;
  s.frame->Clear(Rgba8{0, 0, 0, 255});
  for (auto& drawer : s.drawers) drawer(*s.frame);
}
}  // namespace

void Display::Install(World& world) {
  Uninstall();
  State& s = Current();
  s.alive = std::make_shared<bool>(true);
  std::weak_ptr<bool> alive = s.alive;
  world.AddFrameHook(FramePhase::Render, [alive] {
    if (alive.lock()) DrawFrame();
  });
}

void Display::AddDrawer(std::function<void(RenderTarget&)> drawer) { Current().drawers.push_back(std::move(drawer)); }

void Display::Uninstall() {
  State& s = Current();
  s.alive.reset();
  s.drawers.clear();
  s.frame.reset();
}

RenderTarget* Display::frame() { return Current().frame.get(); }

bool Display::SaveScreenshot(const std::string& path) {
  RenderTarget* f = frame();
  if (!f) {
    Log::Error("[Display] No frame has been drawn yet; no screenshot written");
    return false;
  }
  std::string error;
  if (!f->texture()->SavePng(path, &error)) {
    Log::Error("[Display] Could not write the screenshot " + path + ": " + error);
    return false;
  }
  Log::Info("[Display] Screenshot written to " + path);
  return true;
}

}  // namespace eng
