// The desktop window: shows the frame letterboxed, turns the mouse into the
// one touch, Escape into the back key, typed text into input, window focus
// into the app being away, and the close button into quit. Main thread only.
#pragma once

#include <memory>
#include <string>

struct SDL_Surface;

namespace eng {

class World;
class RenderTarget;
class Texture;

class Window {
 public:
  // Opens a resizable window of width x height pixels. nullptr (reason in
  // `error`) when no display is available, including when SDL picked one of
  // its drivers that draw nowhere.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string* error);
  // True for SDL's video drivers that have no display ("offscreen",
  // "dummy"), and for no driver at all.
  static bool IsOffscreenVideoDriver(const char* driver);
  // Copies `frame` into the rectangle (x, y, w, h) of `out`, scaled with
  // bilinear filtering when the sizes differ (nearest-neighbour only when the
  // two pixel formats differ). False when SDL refused.
  static bool ScaleFrame(SDL_Surface* frame, SDL_Surface* out, int x, int y, int w, int h);
  // The window icon's picture: the SVG file at `svgPath` drawn into a
  // `side` x `side` texture with straight alpha. Null (reason in `error`)
  // for a missing or unreadable file or a bad size.
  static std::unique_ptr<Texture> IconPicture(const std::string& svgPath, int side, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending window events; runs also while the app is away, so the
  // return of focus is seen.
  void PumpEvents(World& world);
  // Shows `frame`, scaled to fit and centred.
  void Present(const RenderTarget& frame);
  // True once after the system asked for the window to be painted again (it
  // was exposed, resized or shown): the last frame must be presented again
  // even when nothing in it changed.
  bool TakeRepaintRequest();
  // How frames reach the screen: "surface" (the window's own pixels, no
  // renderer at all) or the name of the SDL renderer in use.
  std::string presentPath() const;
  // Shows `picture` as the window's icon in the task bar and title bar (SDL
  // copies it; the system scales it). False when SDL refused.
  bool SetIcon(const Texture& picture);

 private:
  Window() = default;
  // Window pixel to screen pixel (bottom-left origin) through the letterbox.
  bool ToScreen(int x, int y, float* sx, float* sy) const;

  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace eng
