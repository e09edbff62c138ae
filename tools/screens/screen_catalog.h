// Every screen of the game in each of its modes, phases and endings, as a
// table of shots, and a session that brings one shot on screen the way the
// game gets there: the app's first scene with its managers, the stand-in
// backend in the shot's phase, a signed-in (or signed-out) player, the
// switch to the screen and the presses or calls that reach the page.
// Used by the screenshot tool and by the layout tests. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/state_config.h"
#include "core/app/state_id.h"
#include "engine/scene/test_host.h"

namespace shots {

struct Shot {
  std::string name;    // "MainMenu-home": screen and page, used as the file name
  StateID screen;
  std::string phase;   // the backend's show phase: pregame, lobby, live, gameover
  bool signedIn = true;
  std::function<StateConfigPtr()> config;  // may be empty
  // Brings the opened screen to the shot's page; false when it could not.
  std::function<bool(eng::TestHost&, std::string* why)> arrange;
};

// Every shot, in the order a reviewer reads them.
const std::vector<Shot>& AllShots();

// The languages shots are taken in, as localization indices and codes.
struct Language {
  int index;
  const char* code;
};
const std::vector<Language>& Languages();

// Runs one shot: a private data folder, a backend, a world on the test clock
// with the UI system, the display and the renderer installed. Not copyable.
class ShotSession {
 public:
  // `backendBin` is the stand-in backend executable; `folder` a scratch
  // folder this session owns.
  ShotSession(std::string backendBin, std::string folder);
  ~ShotSession();
  ShotSession(const ShotSession&) = delete;
  ShotSession& operator=(const ShotSession&) = delete;

  // Brings `shot` on a screen of width x height in `language`. False, with
  // the reason in `why`, when the screen or its page could not be reached
  // within the wall-clock deadline. With `draw` off no frame is drawn (the
  // layout checks need none); text is still measured with the real fonts.
  bool Open(const Shot& shot, const Language& language, int width, int height, std::string* why, bool draw = true);
  eng::TestHost& host() { return *mHost; }

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
  std::unique_ptr<eng::TestHost> mHost;
};

}  // namespace shots
