// The gameplay hooks' defaults: the app core's backend client and store.
#include "gameplay/gameplay_links.h"

#include "core/app/main.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/net/kesk_api_handler.h"
#include "engine/base/log.h"

// Reports a lost life by one of three routes: the SendPlayerDied hook if set, a bare request when
// there is no Main, or the normal request that also stores the reply. Each of them leads to
// onAnswered, which may be empty.
void GameplayLinks::PlayerDied(const eng::Json& payload, const eng::Json& placeholder,
                               std::function<void()> onAnswered) {
  if (SendPlayerDied) {
    SendPlayerDied(payload, placeholder, [onAnswered](const std::string&) {
      if (onAnswered) onAnswered();
    });
    return;
  }
  if (Main::Instance == nullptr) {
    KeskApiHandler::RequestData(ApiRequest::MainEventPlayerDied, payload, placeholder, nullptr);
    // Without Main the reply is not listened for, so the caller is answered straight away instead
    // of being left waiting.
    if (onAnswered) onAnswered();
    return;
  }
  KeskApiHandler::RequestData(ApiRequest::MainEventPlayerDied, payload, placeholder,
                              [onAnswered](const std::string& reply) {
                                // The stats are stored before onAnswered runs, so whatever it
                                // starts already sees the server's new figures.
                                PlayerDataManager::SetPlayerStats(reply);
                                if (onAnswered) onAnswered();
                              });
}

std::string GameplayLinks::PlayerToken() {
  // A set hook replaces the store completely; ItemList and AdItemsAllowed work the same way.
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

void GameplayLinks::LoadStatsScreen() {
  // The stats screen can be refused, so callers must not count on landing there; the fallback
  // follows the show state and whether a player is cached.
  if (StateManager::CanLoadState(StateID::Stats)) {
    StateManager::LoadState(StateID::Stats, nullptr);
    return;
  }
  const StateID next =
      PlayerDataManager::FirstScreen(PlayerDataManager::sShowState, PlayerDataManager::HasCachedPlayer());
  eng::Log::Warning("[GameState] The stats screen is refused in this phase; loading " + StateIDName(next) +
                    " instead");
  StateManager::LoadState(next, nullptr);
}
