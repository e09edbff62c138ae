// SDL2 window, event translation and presentation.
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/platform/application.h"
#include "engine/ui/input.h"
#include "engine/base/log.h"
#include "engine/render/render_target.h"
#include "engine/base/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"

namespace eng {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  SDL_Rect dest{0, 0, 0, 0};
  bool mouseDown = false;
  bool minimized = false;
  bool focused = true;
};

bool Window::IsOffscreenVideoDriver(const char* driver) {
  if (driver == nullptr) return true;
  const std::string name = driver;
  return name == "offscreen" || name == "dummy";
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL quietly falls back to a driver that draws nowhere;
  // a window there would only cost a renderer and show nothing.
  if (IsOffscreenVideoDriver(SDL_GetCurrentVideoDriver())) {
    if (error) *error = std::string("SDL chose the \"") + SDL_GetCurrentVideoDriver() + "\" video driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->mImpl = std::make_unique<Impl>();
  Impl& m = *w->mImpl;
  m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // Accelerated where the machine has it; the software renderer otherwise.
  m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (!m.renderer) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (Application::sleepTimeout() == SleepTimeout::NeverSleep) SDL_DisableScreenSaver();
  SDL_StartTextInput();
  return w;
}

Window::~Window() {
  if (!mImpl) return;
  if (mImpl->texture) SDL_DestroyTexture(mImpl->texture);
  if (mImpl->renderer) SDL_DestroyRenderer(mImpl->renderer);
  if (mImpl->window) SDL_DestroyWindow(mImpl->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::ToScreen(int x, int y, float* sx, float* sy) const {
  const SDL_Rect& d = mImpl->dest;
  if (d.w <= 0 || d.h <= 0) return false;
  const float fx = static_cast<float>(x - d.x) / static_cast<float>(d.w) * static_cast<float>(Screen::width());
  const float fy = static_cast<float>(y - d.y) / static_cast<float>(d.h) * static_cast<float>(Screen::height());
  *sx = std::clamp(fx, 0.0f, static_cast<float>(Screen::width()));
  *sy = Input::BottomLeftY(std::clamp(fy, 0.0f, static_cast<float>(Screen::height())));
  return true;
}

void Window::PumpEvents(World& world) {
  Impl& m = *mImpl;
  if (Application::sleepTimeout() == SleepTimeout::NeverSleep && SDL_IsScreenSaverEnabled()) SDL_DisableScreenSaver();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    float x = 0, y = 0;
    switch (e.type) {
      case SDL_QUIT: world.RequestQuit(); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST: m.focused = false; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: m.focused = true; break;
          case SDL_WINDOWEVENT_MINIMIZED: m.minimized = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN: m.minimized = false; break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && ToScreen(e.button.x, e.button.y, &x, &y)) {
          m.mouseDown = true;
          Input::InjectMouseButton(true, Vec2{x, y});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && m.mouseDown && ToScreen(e.button.x, e.button.y, &x, &y)) {
          m.mouseDown = false;
          Input::InjectMouseButton(false, Vec2{x, y});
        }
        break;
      case SDL_MOUSEMOTION:
        if (ToScreen(e.motion.x, e.motion.y, &x, &y)) Input::InjectMouseMove(Vec2{x, y});
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::InjectBack();
        if (e.key.keysym.sym == SDLK_BACKSPACE) Input::InjectText("\b");
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::InjectText("\n");
        break;
      case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
      default: break;
    }
  }
  // No frame runs while the window is unfocused or minimised, as on a phone
  // in the background.
  world.SetAway(!m.focused || m.minimized);
}

void Window::Present(const RenderTarget& frame) {
  Impl& m = *mImpl;
  const Texture& tex = *frame.texture();
  if (!m.texture || m.textureW != tex.width() || m.textureH != tex.height()) {
    if (m.texture) SDL_DestroyTexture(m.texture);
    m.texture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tex.width(),
                                  tex.height());
    m.textureW = tex.width();
    m.textureH = tex.height();
    if (!m.texture) {
      Log::Error(std::string("[Window] Could not create the frame texture: ") + SDL_GetError());
      return;
    }
  }
  SDL_Surface* s = tex.surface();
  SDL_UpdateTexture(m.texture, nullptr, s->pixels, s->pitch);
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(m.renderer, &ww, &wh);
  int winW = 0, winH = 0;
  SDL_GetWindowSize(m.window, &winW, &winH);
  const float scale = std::min(static_cast<float>(ww) / tex.width(), static_cast<float>(wh) / tex.height());
  SDL_Rect dest{0, 0, static_cast<int>(tex.width() * scale), static_cast<int>(tex.height() * scale)};
  dest.x = (ww - dest.w) / 2;
  dest.y = (wh - dest.h) / 2;
  // Mouse events come in window coordinates, which differ from output pixels on HiDPI.
  const float toWin = ww > 0 ? static_cast<float>(winW) / static_cast<float>(ww) : 1.0f;
  m.dest = SDL_Rect{static_cast<int>(dest.x * toWin), static_cast<int>(dest.y * toWin),
                    static_cast<int>(dest.w * toWin), static_cast<int>(dest.h * toWin)};
  SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
  SDL_RenderClear(m.renderer);
  SDL_RenderCopy(m.renderer, m.texture, nullptr, &dest);
  SDL_RenderPresent(m.renderer);
}

}  // namespace eng
