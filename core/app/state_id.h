// The game's screens; each one's scene bears its member's name.
#pragma once

#include <string>

enum class StateID : int {
  LoginScreen = 0,
  MainMenu = 1,
  GamePlay = 2,
  HowToPlay = 3,
  Settings = 4,
  BattleMode = 5,
  DeleteAccount = 6,
  Store = 7,
  Stats = 8,
  Lobby = 9,
};

// "LoginScreen" for LoginScreen; the number as text for a value that is no screen.
std::string StateIDName(StateID state);
