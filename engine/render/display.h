// The frame the game draws into: a render target the size of the screen,
// redrawn in the render phase of every frame and shown by the window (or
// kept off screen when headless). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/render_target.h"

namespace eng {

class World;

struct Display {
  // Adds the render hook to `world`: the frame is resized to the screen and
  // every drawer draws into it (black when there is none).
  static void Install(World& world);
  // Change drawers (below) run first, then plain drawers, each in the order
  // added, every frame, over the last frame's picture.
  static void AddDrawer(std::function<void(RenderTarget&)> drawer);
  // A drawer that may leave the frame as it is when its picture did not
  // change: it returns whether it drew, and must draw when `force` is set (a
  // new frame buffer, or a plain drawer besides it, which draws every frame).
  static void AddChangeDrawer(std::function<bool(RenderTarget& frame, bool force)> drawer);
  static void Uninstall();

  // The last frame drawn, or nullptr before the first. Always the current
  // picture, also after frames that drew nothing new.
  static RenderTarget* frame();
  // Counts the frames whose picture was drawn anew; the window presents only
  // when it moved (or when the system asks for the window to be repainted).
  static std::uint64_t frameSerial();
  // Writes the last frame as PNG. False (error logged) when none or unwritable.
  static bool SaveScreenshot(const std::string& path);
};

}  // namespace eng
