// The desktop window: shows the frame letterboxed, turns the mouse into the
// one touch, Escape into the back key, typed text into input, window focus
// into the app being away, and the close button into quit. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace eng {

class World;
class RenderTarget;

class Window {
 public:
  // Opens a resizable window of width x height pixels. nullptr (reason in
  // `error`) when no display is available, including when SDL picked one of
  // its drivers that draw nowhere.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string* error);
  // True for SDL's video drivers that have no display ("offscreen",
  // "dummy"), and for no driver at all.
  static bool IsOffscreenVideoDriver(const char* driver);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending window events; runs also while the app is away, so the
  // return of focus is seen.
  void PumpEvents(World& world);
  // Shows `frame`, scaled to fit and centred.
  void Present(const RenderTarget& frame);

 private:
  Window() = default;
  // Window pixel to screen pixel (bottom-left origin) through the letterbox.
  bool ToScreen(int x, int y, float* sx, float* sy) const;

  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace eng
