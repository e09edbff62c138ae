// Logging the player out from a button.
#include "core/app/log_out_player.h"

#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"

void LogOutPlayer::LogOut() {
  PlayerDataManager::ClearPlayerSettings(false);
  StateManager::LoadState(StateID::LoginScreen, nullptr);
}
