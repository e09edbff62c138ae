// The player-data store's values on the device: name, tokens, language and
// the counters that pace the ads; and the start routing.
#include <climits>
#include <optional>
#include <string>

#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/data/pref_keys.h"
#include "core/device/os_notification_manager.h"
#include "core/net/kesk_api_handler.h"
#include "core/text/localization_manager.h"
#include "engine/base/date_time.h"
#include "engine/platform/device_info.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/saved_settings.h"

namespace {

// With no sponsor item collected yet the counter is set this high, so items
// are allowed until the first one is picked up.
constexpr int kBattleCountBeforeFirstAdItem = 5;
constexpr int kPlaysBetweenAdItems = 4;  // allowed once the counter is above this
constexpr int kPlaysWithBattleAd = 2;    // the video follows plays counted below this
// Marks that no language is stored, so -1 cannot itself be kept as a choice: GetSavedLanguage
// would read it as none and ask the device.
constexpr int kNoSavedLanguage = -1;
// A longer credential is no credential of this game; saving it would make
// every later request fail, even after a restart.
constexpr size_t kLongestSavedCredential = 4096;

// Counters stop at the top of int instead of wrapping (a server may send
// any count to start from).
int CountedOnce(int count) { return count == INT_MAX ? INT_MAX : count + 1; }

// Logs and answers true when `value` is too long to be saved as a credential.
bool RefusedAsTooLong(const char* what, const std::string& value) {
  // The limit itself still passes: 4096 bytes are accepted, 4097 refused. On a refusal the callers
  // return before writing, so the value saved earlier stays in use.
  if (value.size() <= kLongestSavedCredential) return false;
  eng::Log::Warning(std::string("[PlayerData] ") + what + " of " + std::to_string(value.size()) +
                    " bytes is longer than " + std::to_string(kLongestSavedCredential) + ", not saved");
  return true;
}

using eng::SavedSettings;

// The log masks the saved credentials wherever they turn up in a line.
void RegisterCredentialsWithLog() {
  // Reads the values back from the device, so it has to run after each write or delete of these
  // keys; otherwise a new credential could appear unmasked in the log.
  for (const char* key : {PrefKeys::PlayerToken, PrefKeys::AuthToken, PrefKeys::CachedVerCode}) {
    eng::Log::SetSecret(key, SavedSettings::GetString(key));
  }
}

}  // namespace

std::string PlayerDataManager::GetUserName(bool withAt) {
  std::string name = SavedSettings::GetString(PrefKeys::Username);
  if (name.empty()) name = "player";
  return withAt ? "@" + name : name;
}

void PlayerDataManager::SaveUsername(const std::string& name) {
  SavedSettings::SetString(PrefKeys::Username, name);
  eng::Log::Info("[PlayerData] Saved Username: " + name);
}

std::string PlayerDataManager::GetPlayerToken() { return SavedSettings::GetString(PrefKeys::PlayerToken); }

void PlayerDataManager::SavePlayerToken(const std::string& token) {
  if (RefusedAsTooLong("Player token", token)) return;
  SavedSettings::SetString(PrefKeys::PlayerToken, token);
  RegisterCredentialsWithLog();
  eng::Log::Info("[PlayerData] Saved player token");
}

std::string PlayerDataManager::GetAuthToken() { return SavedSettings::GetString(PrefKeys::AuthToken); }

void PlayerDataManager::SetAuthToken(const std::string& token) {
  // An empty token signs the player out: the key is deleted, and HasCachedPlayer answers false
  // from then on.
  if (token.empty()) {
    SavedSettings::DeleteKey(PrefKeys::AuthToken);
    RegisterCredentialsWithLog();
    eng::Log::Info(
        "Player auth token was null, clearing cached token, player will be required to re-sign in next time app is "
        "reopened");
    return;
  }
  if (RefusedAsTooLong("Auth token", token)) return;
  SavedSettings::SetString(PrefKeys::AuthToken, token);
  RegisterCredentialsWithLog();
  eng::Log::Info("[PlayerData] Saved player auth");
}

// Signed in means a stored auth token alone; the player token and the verification code are not
// looked at.
bool PlayerDataManager::HasCachedPlayer() { return !GetAuthToken().empty(); }

std::string PlayerDataManager::GetVerificationCode() { return SavedSettings::GetString(PrefKeys::CachedVerCode); }

void PlayerDataManager::SaveVerificationCode(const std::string& code) {
  if (RefusedAsTooLong("Verification code", code)) return;
  SavedSettings::SetString(PrefKeys::CachedVerCode, code);
  RegisterCredentialsWithLog();
}

// Without a saved choice a Spanish device gives 1 and any other language 0. That answer is not
// stored, so it follows the device until SetSavedLanguage is called.
int PlayerDataManager::GetSavedLanguage() {
  const int saved = SavedSettings::GetInt(PrefKeys::LanguageSettings, kNoSavedLanguage);
  if (saved != kNoSavedLanguage) return saved;
  return eng::DeviceInfo::SystemLanguage() == eng::DeviceLanguage::Spanish ? 1 : 0;
}

void PlayerDataManager::SetSavedLanguage(int index) {
  eng::Log::Info("[PlayerData] saved lanauge");
  SavedSettings::SetInt(PrefKeys::LanguageSettings, index);
}

void PlayerDataManager::ClearPlayerSettings(bool /*flag*/) {
  // The language in use is read first and written back after the wipe, so it outlives the
  // clearing. From then on it counts as a saved choice, even if it came from the device before.
  const int language = LocalizationManager::GetCurrentLangaugeIndex();
  SavedSettings::DeleteAll();
  RegisterCredentialsWithLog();
  SetSavedLanguage(language);
  eng::Log::Info("Deleted all player settings");
}

// The fallback is the device's own clock, in UTC, so it can differ from the server's time if that
// clock is set wrong.
std::string PlayerDataManager::GetServerUpdatedTime() {
  if (!sServerUpdatedTime.empty()) return sServerUpdatedTime;
  eng::Log::Warning("ServerTime was null, using local player time");
  return eng::DateTime::UtcNow().ToGeneralString();
}

void PlayerDataManager::PrintCurrentPlayerData() {
  eng::Log::Info("BattleCount: " + std::to_string(SavedSettings::GetInt(PrefKeys::TotalBattleCount)) + ", " +
                 "PlayCount: " + std::to_string(SavedSettings::GetInt(PrefKeys::TotalPlayCount)) + ", " +
                 "LanguageSettings: " + std::to_string(GetSavedLanguage()) + ", " + "PlayerToken: " +
                 "AdItemsCollected: " + std::to_string(SavedSettings::GetInt(PrefKeys::AdItemsCollected)) + ", " +
                 "AuthToken: ");
}

void PlayerDataManager::IncreaseGamePlayCount() {
  if (!AdConfig.AdsEnabled) {
    eng::Log::Info("Ads are turned off, ignoring IncreaseGamePlayCount");
    return;
  }
  // The two counters part ways later: a collected ad item sets the battle count back to 0, while
  // the play count keeps growing until ClearPlayerSettings. While ads are off neither moves here.
  SavedSettings::SetInt(PrefKeys::TotalBattleCount, CountedOnce(SavedSettings::GetInt(PrefKeys::TotalBattleCount, 0)));
  SavedSettings::SetInt(PrefKeys::TotalPlayCount, CountedOnce(SavedSettings::GetInt(PrefKeys::TotalPlayCount, 0)));
  eng::Log::Info("[PlayerData] Increased game play count");
  PrintCurrentPlayerData();
}

bool PlayerDataManager::CanSpawnAdItem() {
  if (!AdConfig.AdsEnabled) {
    eng::Log::Info("Ads are turned off, ignoring ad Item");
    return false;
  }
  // This question also writes: until a first item is collected, each call sets the battle count to
  // 5, and 5 > 4 allows the item. After a pickup the count starts from 0, so 4 still answers false
  // and 5 is the first to answer true.
  if (SavedSettings::GetInt(PrefKeys::AdItemsCollected, 0) == 0) {
    SavedSettings::SetInt(PrefKeys::TotalBattleCount, kBattleCountBeforeFirstAdItem);
  }
  return SavedSettings::GetInt(PrefKeys::TotalBattleCount, 0) > kPlaysBetweenAdItems;
}

void PlayerDataManager::CollectedAdItem() {
  const int collected = CountedOnce(SavedSettings::GetInt(PrefKeys::AdItemsCollected, 0));
  SavedSettings::SetInt(PrefKeys::AdItemsCollected, collected);
  eng::Log::Info("[PlayerData] Increased collected ad item count: " + std::to_string(collected));
  // Runs with the collected count already above zero, so CanSpawnAdItem no longer lifts the battle
  // count to 5 and the zero set here holds.
  ClearBattleCount();
  PrintCurrentPlayerData();
}

void PlayerDataManager::ClearBattleCount() {
  SavedSettings::SetInt(PrefKeys::TotalBattleCount, 0);
  eng::Log::Info("[PlayerData] Cleared player count");
  PrintCurrentPlayerData();
}

bool PlayerDataManager::ShouldPlayBattleAd() {
  if (!AdConfig.AdsEnabled) {
    eng::Log::Info("Ads are turned off, ignoring ad video");
    return false;
  }
  // Counts 0 and 1 answer true, 2 and above false. It changes nothing itself; the answer turns
  // only as IncreaseGamePlayCount raises the count.
  return SavedSettings::GetInt(PrefKeys::TotalPlayCount, 0) < kPlaysWithBattleAd;
}

void PlayerDataManager::IncreaseBattleCount() {
  if (!AdConfig.AdsEnabled) {
    eng::Log::Info("Ads are turned off, ignoring IncreaseBattleCount");
    return;
  }
  // With nothing stored the count starts from 5, so the first call saves 6, whereas
  // IncreaseGamePlayCount starts the same counter from 0 and saves 1.
  const int count = CountedOnce(SavedSettings::GetInt(PrefKeys::TotalBattleCount, kBattleCountBeforeFirstAdItem));
  SavedSettings::SetInt(PrefKeys::TotalBattleCount, count);
  eng::Log::Info("[PlayerData] Increased battle count: " + std::to_string(count));
  PrintCurrentPlayerData();
}

// --- Start routing ---

void PlayerDataManager::Setup() {
  if (sInstance) {
    eng::Destroy(&gameObject());
    return;
  }
  // Must be set before the routine starts, because both request coroutines look up their host
  // through sInstance and end at once when there is none. The credentials of an earlier run are
  // registered before the first request too, so its log lines can be masked.
  sInstance = this;
  RegisterCredentialsWithLog();
  StartRoutine(HandleStartGame());
}

void PlayerDataManager::RequestShowInfo() {
  if (PlayerDataManager* host = sInstance.get()) host->StartRoutine(RequestShowInfoCoroutine());
}

eng::Routine PlayerDataManager::RequestShowInfoCoroutine() {
  PlayerDataManager* host = sInstance.get();
  if (host == nullptr) co_return;
  co_await host->StartRoutine(KeskApiHandler::RequestDataCoroutine(
      ApiRequest::GetShowInfo, nullptr, std::nullopt, [](const std::string& reply) {
        const std::optional<eng::Json> parsed = eng::json::TryParseObject(reply);
        // An "error" member that is null or an empty string counts as success; any other value,
        // even 0 or false, counts as a failure.
        const bool failed = !parsed || (parsed->contains("error") && !(*parsed)["error"].is_null() &&
                                        (*parsed)["error"] != "");
        // Logs only when the outcome changes, so a run of failed requests leaves one warning
        // instead of one for each.
        if (failed != sShowStatusFailed) {
          if (failed) {
            eng::Log::Warning("[PlayerDataManager] The show status cannot be reached");
          } else {
            eng::Log::Info("[PlayerDataManager] The show status is reachable again");
          }
        }
        sShowStatusFailed = failed;
        // An error reply that is an object is still applied, so other members it carries take
        // effect and the refresh comes from here.
        SetPlayerStats(reply);
        // A reply that is no object is applied as nothing and raises no
        // refresh of its own; the screens still have to learn of the failure.
        if (!parsed) OnRefreshData.Raise();
      }));
}

void PlayerDataManager::RequestPlayerInfo() {
  if (PlayerDataManager* host = sInstance.get()) host->StartRoutine(RequestPlayerInfoCoroutine());
}

eng::Routine PlayerDataManager::RequestPlayerInfoCoroutine() {
  PlayerDataManager* host = sInstance.get();
  if (host == nullptr) co_return;
  eng::Json payload = eng::Json::object();
  payload["token"] = GetPlayerToken();
  payload["verification_code"] = GetVerificationCode();
  co_await host->StartRoutine(KeskApiHandler::RequestDataCoroutine(
      ApiRequest::GetPlayerInfo, std::move(payload), std::nullopt,
      [](const std::string& reply) { SetPlayerStats(reply); }));
}

// Running and finished shows go to the stats screen whether or not a player is signed in. A phase
// number outside the four named ones leaves the switch and is routed like Pregame: 7 gives
// MainMenu when signed in, LoginScreen otherwise.
StateID PlayerDataManager::FirstScreen(ShowState phase, bool signedIn) {
  switch (phase) {
    case ShowState::Pregame: return signedIn ? StateID::MainMenu : StateID::LoginScreen;
    case ShowState::Lobby: return signedIn ? StateID::Lobby : StateID::LoginScreen;
    case ShowState::Live:
    case ShowState::Gameover: return StateID::Stats;
  }
  return signedIn ? StateID::MainMenu : StateID::LoginScreen;
}

eng::Routine PlayerDataManager::HandleStartGame() {
  // The show's phase is fetched first because the routing below depends on it. If the reply is no
  // object, nothing is applied and sShowState keeps the value it had, so a first screen is still
  // chosen.
  co_await RequestShowInfoCoroutine();
  OSNotificationManager::UpdateEventNotification();
  if (HasCachedPlayer()) co_await RequestPlayerInfoCoroutine();
  // The sign-in is asked again instead of reusing the answer above, so a token saved or cleared
  // during the player request counts. In the Lobby phase that decides between the Lobby and the
  // LoginScreen.
  StateManager::LoadState(FirstScreen(sShowState, HasCachedPlayer()), nullptr);
}
