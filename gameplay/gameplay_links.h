// What the gameplay pieces need from the app core: the backend client, the
// player-data store and the saved settings. Each hook left empty goes to the
// app core itself (KeskApiHandler, PlayerDataManager); tests set them to
// watch what is sent and to choose what the store holds.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/net/api_request.h"
#include "engine/base/json.h"

// Static hooks, main thread only. Tests that set them put them back (Reset).
struct GameplayLinks {
  // Sends "event/died" (MainEventPlayerDied) with this payload and sample
  // reply and hands the reply text (an error reply included) to `onReply`,
  // once. The lives wait on it only to ask for the results after the server
  // has counted the death.
  static inline std::function<void(const eng::Json& payload, const eng::Json& placeholder,
                                   std::function<void(const std::string&)> onReply)>
      SendPlayerDied;
  // The saved player token (sent as "token"; never logged).
  static inline std::function<std::string()> GetPlayerToken;
  // The server's "item_list" as the store keeps it.
  static inline std::function<std::vector<int>()> GetItemList;
  // Whether sponsor items may appear in a battle (ads on and enough plays
  // since the last one collected).
  static inline std::function<bool()> CanSpawnAdItem;
  // Sends one of the game screen's own requests ("event/results",
  // "event/eliminated") and hands the reply text to `onReply`, which may run
  // after the screen has gone.
  static inline std::function<void(ApiRequest request, const eng::Json& payload,
                                   const std::optional<eng::Json>& placeholder,
                                   std::function<void(const std::string&)> onReply)>
      SendRequest;

  // The hooks, or the app core where one is empty.
  // The reply goes to the player-data store, then `onAnswered` runs (also
  // after an error reply). Without the app core's Main nothing is sent and
  // `onAnswered` runs at once, so nobody waits for a reply that cannot come.
  static void PlayerDied(const eng::Json& payload, const eng::Json& placeholder, std::function<void()> onAnswered);
  static std::string PlayerToken();
  static std::vector<int> ItemList();
  static bool AdItemsAllowed();
  static void Request(ApiRequest request, const eng::Json& payload, const std::optional<eng::Json>& placeholder,
                      std::function<void(const std::string&)> onReply);

  // Opens the stats screen after a game. Where the screen guard refuses it
  // (a reply whose phase reads as before the show), opens the screen the
  // start routing picks for the phase instead, so the player is never left
  // on the game-over view; the guard itself is unchanged.
  static void LoadStatsScreen();

  static void Reset() {
    SendPlayerDied = nullptr;
    GetPlayerToken = nullptr;
    GetItemList = nullptr;
    CanSpawnAdItem = nullptr;
    SendRequest = nullptr;
  }
};
