// The frame the game draws into: a render target the size of the screen,
// redrawn in the render phase of every frame and shown by the window (or
// kept off screen when headless). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/render_target.h"

namespace eng {

class World;

struct Display {
  // Adds the render hook to `world`: the frame is resized to the screen,
  // cleared, and every drawer registered with AddDrawer draws into it.
  static void Install(World& world);
  // Drawers run in the order added, each frame.
  static void AddDrawer(std::function<void(RenderTarget&)> drawer);
  static void Uninstall();

  // The last frame drawn, or nullptr before the first.
  static RenderTarget* frame();
  // Writes the last frame as PNG. False (error logged) when none or unwritable.
  static bool SaveScreenshot(const std::string& path);
};

}  // namespace eng
