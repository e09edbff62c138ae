// The application loop: one frame per tick of the target rate, sleeping out
// the rest of each tick so the game never spins a core.
#include "engine/platform/app.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/platform/application.h"
#include "engine/base/client_config.h"
#include "engine/base/clock.h"
#include "engine/base/data_folder.h"
#include "engine/platform/desktop_services.h"
#include "engine/render/display.h"
#include "engine/render/texture.h"
#include "engine/ui/input.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/platform/purchase_sheet.h"
#include "engine/base/screen.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/platform/window.h"
#include "engine/net/web.h"
#include "engine/scene/world.h"

namespace eng {
namespace {
// Sets up the process, drives one world until it should quit, then takes the services down.
// RunApp() opens the log and the window, builds the world and installs the services on it, all
// before the first scene loads. Each turn of the loop pumps window events, runs a frame, shows its
// picture if needed and sleeps until the next deadline. The loop ends on the world's request, on a
// signal through gQuitSignal or at the time limit. Without a window the same loop runs and only
// the presenting is left out.
constexpr double kReferenceWidth = 1080;
constexpr double kReferenceHeight = 1920;

// A signal handler may do very little, so it only sets this flag; the loop sees it at its next
// turn, after the current frame has finished.
volatile std::sig_atomic_t gQuitSignal = 0;
void OnQuitSignal(int) { gQuitSignal = 1; }

void SetWindowIcon(Window& window, const std::string& svgPath) {
  std::string why;
  const std::unique_ptr<Texture> picture = Window::IconPicture(svgPath, kWindowIconSide, &why);
  if (!picture) {
    Log::Warning("The window keeps the default icon: " + why);
  } else if (!window.SetIcon(*picture)) {
    Log::Warning("The window keeps the default icon: the system refused it");
  }
}

}  // namespace

void ReferenceCanvasToScreen(float x, float y, int width, int height, float* px, float* py) {
  // The scale comes from the width alone, and the canvas is centred vertically. On a 540 x 1200
  // screen the scale is 0.5, so canvas point (1080, 0) lands at x 540 and y 600 - 960 * 0.5 = 120.
  // On a screen 800 high the same point gets y -80, outside the screen.
  const float scale = static_cast<float>(width / kReferenceWidth);
  *px = x * scale;
  *py = static_cast<float>(height) / 2 + (y - static_cast<float>(kReferenceHeight) / 2) * scale;
}

int RunApp(const AppOptions& options, const std::string& firstScene, const AppHooks& hooks) {
  if (!options.logFile.empty() && !Log::SetFile(options.logFile)) {
    Log::Warning("Could not open the log file " + options.logFile);
  }
  std::signal(SIGINT, OnQuitSignal);
  // The phone game's screen: portrait, shown letterboxed in the window.
  Screen::SetSize(options.screenWidth, options.screenHeight);
  std::unique_ptr<Window> window;
  if (!options.headless) {
    std::string why;
    window = Window::Open("Tovalin", options.screenWidth, options.screenHeight, &why);
    if (!window) {
      // From here on the null `window`, not options.headless, decides what is installed and
      // presented, so a failed open behaves like a headless run.
      Log::Info("No display (" + why + "); running headless");
    } else {
      Log::Info("Presenting through " + window->presentPath());
    }
  }
  std::signal(SIGTERM, OnQuitSignal);

  if (!options.dataDir.empty()) DataFolder::SetPath(options.dataDir);

  auto clock = std::make_unique<SystemClock>();
  // Refers to the clock object itself, which stays where it is when the unique_ptr is moved into
  // the world on the next line.
  const Clock& realClock = *clock;
  World world(std::move(clock));
  HttpOptions http;
  http.connectTimeoutSeconds = ClientConfig::ConnectTimeoutSeconds();
  http.lowSpeedLimitBytes = ClientConfig::LowSpeedLimitBytes();
  http.lowSpeedTimeSeconds = ClientConfig::LowSpeedTimeSeconds();
  // Must come before the first scene loads: a Web::Send() without a client would install one with
  // default limits instead of these.
  Web::Install(world, nullptr, http);
  UiSystem::Install(world);
  Display::Install(world);
  UiRenderer::Install(world);
  const std::string sheetSetting = ClientConfig::PurchaseSheet();
  // A setting that does not parse falls back to Ask.
  PurchaseSheet::Install(PurchaseSheet::ParseMode(sheetSetting).value_or(PurchaseSheet::Mode::Ask), window != nullptr);
  DesktopServices::Install(DesktopServiceOptions{window != nullptr, options.popupAnswer});
  Application::InstallLowMemorySignal();
  world.AddFrameHook(FramePhase::Input, [] { Application::PollLowMemorySignal(); });
  if (hooks.onWorldCreated) hooks.onWorldCreated(world);
  if (options.holdFinger) {
    Vec2 p;
    ReferenceCanvasToScreen(options.holdFingerX, options.holdFingerY, Screen::width(), Screen::height(), &p.x, &p.y);
    Input::InjectTouch(0, TouchPhase::Began, p);
    Log::Info("Holding finger 0 at canvas point " + FormatInvariant(options.holdFingerX) + "," +
              FormatInvariant(options.holdFingerY));
  }
  if (!world.LoadFirstScene(firstScene)) return 1;

  using Seconds = std::chrono::duration<double>;
  // The frame rate must be above zero. At 50 frames a second a tick is 0.02 s.
  const Seconds tick(1.0 / options.frameRate);
  auto next = std::chrono::steady_clock::now();
  // A frame whose picture did not change is not presented again, unless the
  // window was exposed or resized meanwhile.
  std::uint64_t presented = 0;
  // Needed beside the serial, so that the first picture is shown even if its serial is 0.
  bool presentedAny = false;
  while (!world.quitRequested() && !gQuitSignal) {
    // A negative quitAfterSeconds means no limit.
    if (options.quitAfterSeconds >= 0 && realClock.RealtimeSeconds() >= options.quitAfterSeconds) break;
    if (window) window->PumpEvents(world);
    if (world.Frame() && Display::frame()) {
      // Asked before the condition below, whose || could otherwise skip the call.
      const bool repaint = window && window->TakeRepaintRequest();
      if (!presentedAny || repaint || Display::frameSerial() != presented) {
        if (window) window->Present(*Display::frame());
        // Runs after the first Present() and only once, since `presentedAny` is set just below.
        if (window && !presentedAny && !hooks.windowIcon.empty()) SetWindowIcon(*window, hooks.windowIcon);
        presented = Display::frameSerial();
        presentedAny = true;
        if (hooks.onFrameShown) hooks.onFrameShown(world);
      }
    }
    // Counting from the last deadline, not from now, keeps sleep errors from adding up. With 20 ms
    // ticks, a frame due at 20 but ending at 50 moves `next` to 50, so the following deadline is
    // 70 and the lost time is not made up.
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(tick);
    const auto now = std::chrono::steady_clock::now();
    if (next < now) {
      next = now;  // a slow frame does not make the following ones rush
    } else {
      std::this_thread::sleep_until(next);
    }
  }
  // The hook runs while the world and the HTTP client still exist.
  if (hooks.onQuit) hooks.onQuit(world);
  if (!options.screenshot.empty()) Display::SaveScreenshot(options.screenshot);
  PurchaseSheet::Uninstall();
  // The client is static and would outlive `world`, which dies on return; dropping it here aborts
  // open requests without running their callbacks.
  Web::Uninstall();
  Log::Info("Quitting");
  return 0;
}

}  // namespace eng
