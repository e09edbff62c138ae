// The button component that opens the lobby of one kind.
#pragma once

#include <memory>

#include "core/app/state_manager.h"
#include "engine/scene/component.h"
#include "gameplay/lobby_type.h"

// Main thread only.
class LobbySetter : public eng::Component {
 public:
  LobbyType lobbyType = LobbyType::MainEvent;

  void OnOpenLobby() { StateManager::LoadState(StateID::Lobby, std::make_shared<BoxedConfig<LobbyType>>(lobbyType)); }
};
