// The frame buffer and its drawers.
#include "engine/render/display.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/base/screen.h"
#include "engine/scene/world.h"

namespace eng {
namespace {
// Holds the one frame buffer and the drawers that paint it, shared by all the static Display
// functions. Install hooks DrawFrame into the world's render phase; there the buffer is matched to
// the screen size, change drawers run, then plain ones, and the serial moves if anything was
// drawn. Install begins by uninstalling, which empties both drawer lists, so drawers must be added
// after it.
struct State {
  std::unique_ptr<RenderTarget> frame;
  std::vector<std::function<void(RenderTarget&)>> drawers;
  std::vector<std::function<bool(RenderTarget&, bool)>> changeDrawers;
  std::shared_ptr<bool> alive;
  std::uint64_t serial = 0;
};
State& Current() {
  static State state;
  return state;
}

void DrawFrame() {
  State& s = Current();
  const int w = Screen::width();
  const int h = Screen::height();
  bool fresh = false;
  if (!s.frame || s.frame->width() != w || s.frame->height() != h) {
    s.frame = RenderTarget::Create(w, h);
    fresh = true;
  }
  // Without a buffer no drawer runs and the serial stays put; creation is tried again next frame.
  if (!s.frame) return;
  // Plain drawers paint over whatever is there, so with one around every
  // drawer paints every frame. The first drawer clears; only a frame nobody
  // draws is cleared here.
  bool drew = fresh || !s.drawers.empty();
  const bool force = drew;
  // The drawer is called on the left of ||, so an earlier true can't short-circuit it away. With
  // two change drawers returning true and false, both run and drew ends up true.
  for (auto& drawer : s.changeDrawers) drew = drawer(*s.frame, force) || drew;
  if (s.drawers.empty() && s.changeDrawers.empty()) {
    if (fresh) s.frame->Clear(Rgba8{0, 0, 0, 255});
  } else if (s.changeDrawers.empty()) {
    // Plain drawers alone get a black frame each time. Once a change drawer exists nothing is
    // cleared here, since that would wipe a picture it chose to keep.
    s.frame->Clear(Rgba8{0, 0, 0, 255});
  }
  for (auto& drawer : s.drawers) drawer(*s.frame);
  if (drew) ++s.serial;
}
}  // namespace

void Display::Install(World& world) {
  Uninstall();
  State& s = Current();
  s.alive = std::make_shared<bool>(true);
  std::weak_ptr<bool> alive = s.alive;
  // The hook holds only a weak reference, so after Uninstall resets the flag, a hook still
  // registered with the world does nothing, and reinstalling doesn't draw twice per frame.
  world.AddFrameHook(FramePhase::Render, [alive] {
    if (alive.lock()) DrawFrame();
  });
}

void Display::AddDrawer(std::function<void(RenderTarget&)> drawer) { Current().drawers.push_back(std::move(drawer)); }

void Display::AddChangeDrawer(std::function<bool(RenderTarget&, bool)> drawer) {
  Current().changeDrawers.push_back(std::move(drawer));
}

std::uint64_t Display::frameSerial() { return Current().serial; }

void Display::Uninstall() {
  State& s = Current();
  // The serial is deliberately absent from this reset: it keeps counting up across installs.
  s.alive.reset();
  s.drawers.clear();
  s.changeDrawers.clear();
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
