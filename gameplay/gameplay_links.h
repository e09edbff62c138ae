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
  // reply; the game screen hands the reply text to the player-data store.
  // Fire and forget: nothing waits for the answer.
  static inline std::function<void(const eng::Json& payload, const eng::Json& placeholder)> SendPlayerDied;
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
  static void PlayerDied(const eng::Json& payload, const eng::Json& placeholder);
  // Death reports sent through the app core whose reply has not come back.
  static int DiedReportsInFlight() { return sDiedInFlight; }
  static std::string PlayerToken();
  static std::vector<int> ItemList();
  static bool AdItemsAllowed();
  static void Request(ApiRequest request, const eng::Json& payload, const std::optional<eng::Json>& placeholder,
                      std::function<void(const std::string&)> onReply);

  static inline int sDiedInFlight = 0;

  static void Reset() {
    sDiedInFlight = 0;
    SendPlayerDied = nullptr;
    GetPlayerToken = nullptr;
    GetItemList = nullptr;
    CanSpawnAdItem = nullptr;
    SendRequest = nullptr;
  }
};
