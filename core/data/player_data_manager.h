// The client's one store of what the server says about the player and the
// show, the device-saved values beside it, and the start routing that asks
// for the first screen.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/state_id.h"
#include "core/data/ad_settings.h"
#include "core/data/show_state.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/base/json.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

// Raised after every payload that could be read.
using RefreshDataHandler = eng::Event<>;

// Almost everything is static and lives for the whole run; the component
// only hosts the store's routines (the start routing and the two status
// requests). Main thread only.
class PlayerDataManager : public eng::Component {
 public:
  // --- Stored server data (defaults as on a fresh start) ---
  static int sNumOfLives;
  static int sCookies;
  static int sGrandPrize;
  static std::string sShowStartTime;
  static std::string sShowTimeOverride;        // empty: none
  static std::string sEventRulesPageOverride;  // empty: none
  static std::string sServerUpdatedTime;
  static ShowState sShowState;
  static std::string sPromoCode;
  static std::vector<EventSocialInfo> sSocialInfo;
  static std::vector<int> sItemList;
  static std::vector<std::string> sRotatingMessages;
  static std::string sHubMessage;
  static std::string sActiveMsg;
  static double sGameTimeElapsed;
  static bool sLockGameTimeElapsed;
  static int sActivePlayers;
  static double sPlayerTime;
  static int sPlayerRank;
  static int sTotalPlayers;
  static float mEventRequestDelay;
  static float sStatusPingRate;
  static int PointsForLife;
  static int WinningCookieAmount;
  static int TieCookieAmount;
  static int BonusCookieAmount;
  static int LoseCookieAmount;
  static std::map<std::string, bool> sAuthTypes;
  static bool BattleModeEnabled;
  static std::string BattleModeBtnSubText;
  static bool BattleModeGreyedOut;
  static bool StoreModeEnabled;
  static std::string StoreModeBtnSubText;
  static bool StoreModeGreyedOut;
  static AdSettings AdConfig;
  // The component hosting the store's routines; claimed by Setup.
  static eng::Ref<PlayerDataManager> sInstance;

  static RefreshDataHandler OnRefreshData;
  // Whether the last show-status request failed (no reply, an error reply or
  // one that is no object); set before its refresh is raised, so the shown
  // screen can say so.
  static bool sShowStatusFailed;
  // Set by the game screen when a player's finger was not on the grid at the
  // countdown's end; the stats screen says so while it is set, the next
  // game clears it.
  static bool sOutAtCountdownEnd;

  // The six ticker lines used until the server sends its own.
  static const std::vector<std::string>& DefaultRotatingMessages();

  // --- Payloads ---
  // Applies a JSON object member by member, in the order written, then
  // raises OnRefreshData. Text that is not an object is logged and applied
  // not at all (no event); a member that fails is logged and skipped.
  static void SetPlayerStats(const std::string& json);
  // The same for a payload already read (a member of a larger reply).
  static void SetPlayerStatsFromJson(const eng::Json& payload);
  // The "settings" blocks. Returns an error when `text` is no JSON object;
  // a failing block is logged and the others still apply.
  static std::optional<std::string> SetEventSettingsInfo(const std::string& text);
  static std::optional<std::string> SetEventSettingsInfoFromJson(const eng::Json& settings);
  // A server flush: applies the text as a payload, then logs the player out
  // when it carries "log_out_user" true. Returns an error when `text` is no
  // JSON object.
  static std::optional<std::string> HandleFlushData(const std::string& text);
  static std::optional<std::string> HandleFlushDataFromJson(const eng::Json& flush);

  // --- Getters ---
  static int GetNumOfLives() { return sNumOfLives; }
  static int GetNumberOfPlayerCookies() { return sCookies; }
  static std::string GetGrandPrizeString();
  static std::string GetShowStartTime();
  static std::string GetShowTimeOverride() { return sShowTimeOverride; }
  static std::string GetEventRulesPageOverride() { return sEventRulesPageOverride; }
  static ShowState GetShowState() { return sShowState; }
  static std::string GetPromoCode() { return sPromoCode; }
  static EventSocialInfo GetSocialInfo(int index);
  static const std::vector<int>& GetItemList() { return sItemList; }
  static void RequestActiveMsg();
  static std::string GetActiveMsg() { return sActiveMsg; }
  static std::string GetHubMessage() { return sHubMessage; }
  static double GetGameTimeElapsed() { return sGameTimeElapsed; }
  static bool GetLockGameTimeElapsed() { return sLockGameTimeElapsed; }
  static int GetAcivePlayers() { return sActivePlayers; }
  static double GetPlayerTime() { return sPlayerTime; }
  static int GetPlayerRank();
  static int GetTotalPlayers() { return sTotalPlayers; }
  static float GetDefaultPing() { return mEventRequestDelay; }
  static float GetStatusPingRate() { return sStatusPingRate; }
  static bool IsShowStatusFailing() { return sShowStatusFailed; }
  static bool WasOutAtCountdownEnd() { return sOutAtCountdownEnd; }
  static void SetOutAtCountdownEnd(bool out) { sOutAtCountdownEnd = out; }
  static bool ContainsAuthType(const std::string& type);
  static std::string GetPlaceHolderDate();

  // --- Saved settings and play counters ---
  static std::string GetUserName(bool withAt);
  static void SaveUsername(const std::string& name);
  static std::string GetPlayerToken();
  static void SavePlayerToken(const std::string& token);
  static std::string GetAuthToken();
  static void SetAuthToken(const std::string& token);
  static bool HasCachedPlayer();
  static std::string GetVerificationCode();
  static void SaveVerificationCode(const std::string& code);
  static int GetSavedLanguage();
  static void SetSavedLanguage(int index);
  static void ClearPlayerSettings(bool flag);
  static std::string GetServerUpdatedTime();
  static void PrintCurrentPlayerData();
  static void IncreaseGamePlayCount();
  static bool CanSpawnAdItem();
  static void CollectedAdItem();
  static void ClearBattleCount();
  static bool ShouldPlayBattleAd();
  static float GetAdItemSpawnTime() { return kAdItemSpawnTime; }
  static void IncreaseBattleCount();

  // --- Start routing and status requests ---
  // Claims the store (a later claimant removes its whole object) and starts
  // the start routing on the winner.
  void Setup();
  static void RequestShowInfo();
  static eng::Routine RequestShowInfoCoroutine();
  static void RequestPlayerInfo();
  static eng::Routine RequestPlayerInfoCoroutine();
  // The first screen by the show's phase and whether a player is signed in.
  static StateID FirstScreen(ShowState phase, bool signedIn);

  // Every stored field back to its default, and no instance (tests only).
  static void ResetForTests();

  static constexpr float kAdItemSpawnTime = 110.0f;

 private:
  eng::Routine HandleStartGame();
};
