// SDL2 window, event translation and presentation.
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include <glob.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/platform/application.h"
#include "engine/ui/input.h"
#include "engine/base/log.h"
#include "engine/render/render_target.h"
#include "engine/render/svg_raster.h"
#include "engine/base/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"

namespace eng {

namespace {

// A machine with a GPU has a render node; without one, OpenGL is a software
// driver, and loading it costs more memory and time than it saves.
bool HasGpuRenderNode() {
  glob_t found{};
  const bool any = glob("/dev/dri/renderD*", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
  globfree(&found);
  return any;
}

bool SoftwareGlWanted() {
  const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

// The GL_RENDERER text of the renderer's context, or empty when it is not GL.
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  return name ? reinterpret_cast<const char*>(name) : std::string();
}

bool NamesSoftwareDriver(const std::string& glRenderer) {
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"}) {
    if (glRenderer.find(soft) != std::string::npos) return true;
  }
  return false;
}

// Where a frame of `w` x `h` lands in an output of `outW` x `outH`: scaled to
// fit, keeping its shape, centred. Both present paths scale through here.
SDL_Rect Letterbox(int w, int h, int outW, int outH) {
  const float scale = std::min(static_cast<float>(outW) / w, static_cast<float>(outH) / h);
  SDL_Rect dest{0, 0, static_cast<int>(w * scale), static_cast<int>(h * scale)};
  dest.x = (outW - dest.w) / 2;
  dest.y = (outH - dest.h) / 2;
  return dest;
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool useSurface = false;  // present through the window surface, no renderer
  bool repaint = true;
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

bool Window::ScaleFrame(SDL_Surface* frame, SDL_Surface* out, int x, int y, int w, int h) {
  SDL_Rect dest{x, y, w, h};
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  if (w == frame->w && h == frame->h) return SDL_BlitSurface(frame, nullptr, out, &dest) == 0;
  // Bilinear where the formats allow it: a nearest-neighbour shrink drops
  // whole rows and columns, and thin letter strokes with them.
  if (frame->format->format == out->format->format && SDL_SoftStretchLinear(frame, nullptr, out, &dest) == 0) {
    return true;
  }
  return SDL_BlitScaled(frame, nullptr, out, &dest) == 0;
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
  // Without a GPU even asking for the window surface would load the
  // software OpenGL driver unless framebuffer acceleration is off.
  const bool software = !HasGpuRenderNode() || SoftwareGlWanted();
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (!software) {
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    const std::string gl = m.renderer ? GlRendererName(m.renderer) : std::string();
    if (m.renderer && NamesSoftwareDriver(gl)) {
      Log::Info("[Window] " + gl + " is a software OpenGL driver; presenting through the window surface");
      SDL_DestroyRenderer(m.renderer);
      m.renderer = nullptr;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
  }
  if (!m.renderer) m.useSurface = SDL_GetWindowSurface(m.window) != nullptr;
  // Where the platform gives no window surface, SDL's own software renderer.
  if (!m.renderer && !m.useSurface) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (!m.renderer && !m.useSurface) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (Application::sleepTimeout() == SleepTimeout::NeverSleep) SDL_DisableScreenSaver();
  SDL_StartTextInput();
  return w;
}

std::unique_ptr<Texture> Window::IconPicture(const std::string& svgPath, int side, std::string* error) {
  if (side < 1 || side > Texture::kMaxSide) {
    if (error) *error = "an icon of " + std::to_string(side) + " pixels";
    return nullptr;
  }
  std::unique_ptr<SvgDocument> doc = SvgDocument::Load(svgPath, error);
  if (!doc) return nullptr;
  std::unique_ptr<Texture> picture = doc->Rasterize(side, side);
  if (!picture && error) *error = "librsvg could not draw " + svgPath;
  return picture;
}

bool Window::SetIcon(const Texture& picture) {
  if (!mImpl || !mImpl->window || !picture.surface()) return false;
  SDL_SetWindowIcon(mImpl->window, picture.surface());
  return true;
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
          case SDL_WINDOWEVENT_SHOWN:
            m.minimized = false;
            m.repaint = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: m.repaint = true; break;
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

bool Window::TakeRepaintRequest() {
  const bool r = mImpl->repaint;
  mImpl->repaint = false;
  return r;
}

std::string Window::presentPath() const {
  if (mImpl->useSurface) return "surface";
  SDL_RendererInfo info{};
  if (mImpl->renderer && SDL_GetRendererInfo(mImpl->renderer, &info) == 0 && info.name) return info.name;
  return "none";
}

void Window::Present(const RenderTarget& frame) {
  Impl& m = *mImpl;
  const Texture& tex = *frame.texture();
  SDL_Surface* s = tex.surface();
  m.repaint = false;
  if (m.useSurface) {
    // The window surface is invalid after a resize; SDL hands out a new one.
    SDL_Surface* out = SDL_GetWindowSurface(m.window);
    if (!out) {
      Log::Error(std::string("[Window] No window surface: ") + SDL_GetError());
      return;
    }
    SDL_Rect dest = Letterbox(tex.width(), tex.height(), out->w, out->h);
    int winW = 0, winH = 0;
    SDL_GetWindowSize(m.window, &winW, &winH);
    const float toWin = out->w > 0 ? static_cast<float>(winW) / static_cast<float>(out->w) : 1.0f;
    m.dest = SDL_Rect{static_cast<int>(dest.x * toWin), static_cast<int>(dest.y * toWin),
                      static_cast<int>(dest.w * toWin), static_cast<int>(dest.h * toWin)};
    // Bars only where the frame does not cover.
    const Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
    const SDL_Rect bars[4] = {{0, 0, out->w, dest.y},
                              {0, dest.y + dest.h, out->w, out->h - dest.y - dest.h},
                              {0, dest.y, dest.x, dest.h},
                              {dest.x + dest.w, dest.y, out->w - dest.x - dest.w, dest.h}};
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(out, &bar, black);
    }
    ScaleFrame(s, out, dest.x, dest.y, dest.w, dest.h);
    SDL_UpdateWindowSurface(m.window);
    return;
  }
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
    // Filtered, so letter strokes survive a window smaller than the frame.
    SDL_SetTextureScaleMode(m.texture, SDL_ScaleModeLinear);
  }
  SDL_UpdateTexture(m.texture, nullptr, s->pixels, s->pitch);
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(m.renderer, &ww, &wh);
  int winW = 0, winH = 0;
  SDL_GetWindowSize(m.window, &winW, &winH);
  const SDL_Rect dest = Letterbox(tex.width(), tex.height(), ww, wh);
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
