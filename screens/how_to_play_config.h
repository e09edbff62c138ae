// How the rules screen is opened: where it returns, how many pages it shows,
// and the lobby type it hands on. The login and the menu build one, so it
// lives apart from the screen itself.
#pragma once

#include "core/app/state_config.h"
#include "core/app/state_id.h"
#include "gameplay/lobby_type.h"

enum class HowToPlayMode : int {
  Default = 0,   // all pages, the exit buttons stay
  Battle = 1,    // the first page only, exit buttons hidden
  Tutorial = 2,  // all pages, exit buttons hidden
};

struct HowToPlayConfig : StateConfig {
  StateID ReturnState = StateID::MainMenu;
  HowToPlayMode Mode = HowToPlayMode::Default;
  ::LobbyType LobbyType = ::LobbyType::MainEvent;
};
