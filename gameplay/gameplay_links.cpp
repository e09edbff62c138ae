// The gameplay hooks' defaults: the app core's backend client and store.
#include "gameplay/gameplay_links.h"

#include "core/data/player_data_manager.h"
#include "core/net/kesk_api_handler.h"

void GameplayLinks::PlayerDied(const eng::Json& payload, const eng::Json& placeholder) {
  if (SendPlayerDied) {
    SendPlayerDied(payload, placeholder);
    return;
  }
  KeskApiHandler::RequestData(ApiRequest::MainEventPlayerDied, payload, placeholder,
                              [](const std::string& reply) { PlayerDataManager::SetPlayerStats(reply); });
}

std::string GameplayLinks::PlayerToken() {
  return GetPlayerToken ? GetPlayerToken() : PlayerDataManager::GetPlayerToken();
}

std::vector<int> GameplayLinks::ItemList() {
  return GetItemList ? GetItemList() : PlayerDataManager::GetItemList();
}

bool GameplayLinks::AdItemsAllowed() { return CanSpawnAdItem ? CanSpawnAdItem() : PlayerDataManager::CanSpawnAdItem(); }
