// The gameplay hooks' defaults: the app core's backend client and store.
#include "gameplay/gameplay_links.h"

#include "core/data/player_data_manager.h"
#include "core/net/kesk_api_handler.h"

void GameplayLinks::PlayerDied(const eng::Json& payload, const eng::Json& placeholder) {
  if (SendPlayerDied) {
    SendPlayerDied(payload, placeholder);
    return;
  }
  ++sDiedInFlight;
  KeskApiHandler::RequestData(ApiRequest::MainEventPlayerDied, payload, placeholder, [](const std::string& reply) {
    if (sDiedInFlight > 0) --sDiedInFlight;
    PlayerDataManager::SetPlayerStats(reply);
  });
}

std::string GameplayLinks::PlayerToken() {
  return GetPlayerToken ? GetPlayerToken() : PlayerDataManager::GetPlayerToken();
}

std::vector<int> GameplayLinks::ItemList() {
  return GetItemList ? GetItemList() : PlayerDataManager::GetItemList();
}

bool GameplayLinks::AdItemsAllowed() { return CanSpawnAdItem ? CanSpawnAdItem() : PlayerDataManager::CanSpawnAdItem(); }

void GameplayLinks::Request(ApiRequest request, const eng::Json& payload, const std::optional<eng::Json>& placeholder,
                            std::function<void(const std::string&)> onReply) {
  if (SendRequest) {
    SendRequest(request, payload, placeholder, std::move(onReply));
    return;
  }
  KeskApiHandler::RequestData(request, payload, placeholder, std::move(onReply));
}
