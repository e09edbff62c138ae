// The size of the window (or phone screen) in pixels, as the game reads it.
// The window code sets it when the window opens or resizes; tests set it.
#pragma once

namespace eng {

// Static screen state. Main thread only.
class Screen {
 public:
  Screen() = delete;
  // 1080 x 1920 (portrait) until set.
  static int width();
  static int height();
  // Sizes below 1 are taken as 1, so the canvas scale never divides by zero.
  static void SetSize(int width, int height);
};

}  // namespace eng
