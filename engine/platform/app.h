// Runs the engine as an application: builds the first scene and runs frames
// at a fixed target rate until asked to quit.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class World;

// What the command line (see command_line.h) asks of the loop.
struct AppOptions {
  std::string dataDir;            // --data-dir DIR
  double quitAfterSeconds = -1;   // --quit-after SECONDS of real time; < 0: never
  int frameRate = 60;             // --frame-rate N
  std::string logFile;            // --log-file FILE
  bool headless = false;          // --headless
  std::string screenshot;         // --screenshot FILE, written when the app quits
  int screenWidth = 540;          // --window-size WxH: the screen in pixels
  int screenHeight = 960;
  // Test options, carried for the game to act on:
  std::string openScreen;         // --open-screen NAME: a screen to ask for once start-up has shown its first
  // --hold-finger X,Y: one touch (finger 0) held from the first frame on at this point of the 1080 by 1920
  // reference canvas (canvas units, origin at the bottom left as for touches).
  bool holdFinger = false;
  float holdFingerX = 0;
  float holdFingerY = 0;
  std::optional<int> popupAnswer;  // --popup-answer N: the button every native popup is answered with
};

// Hooks the game hands to the loop.
struct AppHooks {
  // Called with the new world before the first scene is built.
  std::function<void(World&)> onWorldCreated;
  // Called once the loop has ended, with the world still alive.
  std::function<void(World&)> onQuit;
  // Called after each frame that reached the screen: presented in a window,
  // or (headless) drawn anew.
  std::function<void(World&)> onFrameShown;
  // An SVG file shown as the window's icon, drawn at kWindowIconSide pixels
  // once the first frame is on screen (so drawing it never delays that
  // frame); empty: the system's default icon.
  std::string windowIcon;
};

// The side of the window icon's picture: sharp in a task bar of a dense
// screen; the system scales it down where it needs less.
inline constexpr int kWindowIconSide = 256;

// The screen pixel (bottom-left origin) under point (x, y) of the 1080 by
// 1920 reference canvas on a `width` by `height` screen, for a canvas that
// matches the screen's width and is centred on it.
void ReferenceCanvasToScreen(float x, float y, int width, int height, float* px, float* py);

// Builds `firstScene` and runs frames until the world is asked to quit or the
// quit-after time has passed. With holdFinger set, the held touch begins
// before the first frame and is never lifted. Returns the process exit code.
int RunApp(const AppOptions& options, const std::string& firstScene, const AppHooks& hooks = {});

}  // namespace eng
