// Applying server payloads to the player-data store, and the store's getters.
#include "core/data/player_data_manager.h"

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "core/app/state_manager.h"
#include "core/data/item_spawn_settings.h"
#include "core/data/pref_keys.h"
#include "core/net/credential_redaction.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "engine/base/saved_settings.h"

namespace {

// Applies server JSON to the static player-data fields and answers questions about them. A payload
// is parsed once, then each member is looked up by key in a table of appliers that convert and
// store it; nested settings, status and flush data re-enter through the functions that take parsed
// values. A top-level member that fails is logged and the rest still apply. sLastMasked carries
// already masked text from the payload loop to the settings function, so it must be set just
// before that call and cleared afterwards. Listeners are told through OnRefreshData after the
// loop.
constexpr const char* kDefaultShowStart = "2020-12-30T00:00:00";
constexpr const char* kWelcomeMessage = "Welcome to KESK2!";

using Error = std::optional<std::string>;

// A member's value converted, or the reason it would not convert.
template <class T>
Error Read(const eng::Json& value, std::optional<T> (*convert)(const eng::Json&, std::string*), T* field) {
  std::string why;
  auto converted = convert(value, &why);
  // A failed conversion returns before the field is touched, so the earlier value stays. Across
  // these readers an empty Error means success.
  if (!converted) return why;
  *field = *converted;
  return std::nullopt;
}

Error ReadInt(const eng::Json& v, int* field) { return Read<int>(v, eng::json::TryToInt, field); }
Error ReadDouble(const eng::Json& v, double* field) { return Read<double>(v, eng::json::TryToDouble, field); }
Error ReadBool(const eng::Json& v, bool* field) { return Read<bool>(v, eng::json::TryToBool, field); }
Error ReadText(const eng::Json& v, std::string* field) { return Read<std::string>(v, eng::json::TryToString, field); }
Error ReadFloat(const eng::Json& v, float* field) {
  double d = 0;
  if (Error e = ReadDouble(v, &d)) return e;
  *field = static_cast<float>(d);
  return std::nullopt;
}

// A server interval in seconds: negative or non-finite values are not stored
// (a negative one would poll every frame, an endless one never), the current
// value stays and a warning says why. 0 is kept: the random draw on top
// still spaces the polls.
Error ReadInterval(const eng::Json& v, float* field, const char* key, bool* stored = nullptr) {
  // An ignored interval and a stored one both return success, so `stored` is how a caller tells
  // them apart. For example, -5 for status_ping_rate with 30 in force logs a warning, leaves 30
  // and reports no error; only a value that is no number at all comes back as one.
  if (stored) *stored = false;
  double d = 0;
  if (Error e = ReadDouble(v, &d)) return e;
  // Past the float range the stored value would be endless too.
  if (!std::isfinite(d) || d < 0 || d > std::numeric_limits<float>::max()) {
    eng::Log::Warning(std::string("[PlayerDataManager] Ignored ") + key + " " + eng::json::Dump(v) +
                      ", keeping " + eng::FormatInvariant(*field));
    return std::nullopt;
  }
  *field = static_cast<float>(d);
  if (stored) *stored = true;
  return std::nullopt;
}

Error ReadSocial(const eng::Json& v) {
  std::vector<EventSocialInfo> list;
  // A null list is kept as an empty one so its readers always find a list.
  if (!v.is_null()) {
    if (!v.is_array()) return "expected a list, got " + eng::json::Dump(v);
    for (const auto& entry : v) {
      // Each entry starts from the host channel's label and link, so the server need only send
      // what differs.
      EventSocialInfo info = EventSocialInfo::WithDefaults();
      std::string why;
      if (!EventSocialInfo::FromJson(entry, &info, &why)) return why;
      list.push_back(std::move(info));
    }
  }
  // Replaced only after every entry has been read; one bad entry leaves the previous list whole.
  PlayerDataManager::sSocialInfo = std::move(list);
  return std::nullopt;
}

// All or nothing like ReadSocial: an entry that does not convert keeps the old list. A null gives
// an empty list, not the initial one that holds a single 0.
Error ReadItemList(const eng::Json& v) {
  std::vector<int> list;
  if (!v.is_null()) {
    if (!v.is_array()) return "expected a list, got " + eng::json::Dump(v);
    for (const auto& entry : v) {
      int n = 0;
      if (Error e = ReadInt(entry, &n)) return e;
      list.push_back(n);
    }
  }
  PlayerDataManager::sItemList = std::move(list);
  return std::nullopt;
}

Error ReadRotatingMessages(const eng::Json& v) {
  // Null and an empty list both bring the built-in lines back, so the server can withdraw its own
  // messages without leaving the rotation empty.
  if (v.is_null() || (v.is_array() && v.empty())) {
    PlayerDataManager::sRotatingMessages = PlayerDataManager::DefaultRotatingMessages();
    return std::nullopt;
  }
  if (!v.is_array()) return "expected a list of texts, got " + eng::json::Dump(v);
  std::vector<std::string> lines;
  for (const auto& entry : v) {
    // ToString is called without an error output, so nested lists and objects are refused before
    // it. Numbers and switches are accepted as their text.
    if (entry.is_object() || entry.is_array()) return "expected a text, got " + eng::json::Dump(entry);
    lines.push_back(eng::json::ToString(entry));
  }
  PlayerDataManager::sRotatingMessages = std::move(lines);
  return std::nullopt;
}

// The count goes to the saved settings under `key`, not to a static field. Reading it first keeps
// an unconvertible value from overwriting the saved one.
Error SaveCount(const eng::Json& v, const char* key) {
  int n = 0;
  if (Error e = ReadInt(v, &n)) return e;
  eng::SavedSettings::SetInt(key, n);
  return std::nullopt;
}

// Converts first and calls `save` only on success, so a bad value never reaches the saver.
Error SaveText(const eng::Json& v, void (*save)(const std::string&)) {
  std::string text;
  if (Error e = ReadText(v, &text)) return e;
  save(text);
  return std::nullopt;
}

using Applier = std::function<Error(const eng::Json&)>;

// The key table, built on the first call and shared by all later ones. Its entries hold pointers
// to static fields, which live as long as the program. Keys match exactly, including case, and a
// key without an entry is only logged by the payload loop, so a new server field needs a row here.
const std::map<std::string, Applier>& Appliers() {
  using P = PlayerDataManager;
  static const std::map<std::string, Applier> table = [] {
    std::map<std::string, Applier> t;
    const std::pair<const char*, int*> ints[] = {
        {"lives", &P::sNumOfLives},
        {"cookies", &P::sCookies},
        {"prize", &P::sGrandPrize},
        {"active_players", &P::sActivePlayers},
        {"rank", &P::sPlayerRank},
        {"total_players", &P::sTotalPlayers},
        {"PointsForLife", &P::PointsForLife},
        {"WinningCookieAmount", &P::WinningCookieAmount},
        {"TieCookieAmount", &P::TieCookieAmount},
        {"BonusCookieAmount", &P::BonusCookieAmount},
        {"LoseCookieAmount", &P::LoseCookieAmount},
    };
    for (const auto& entry : ints) {
      // Copied out so the lambda captures the pointer itself. `ints` and `entry` are gone once the
      // table is built, and a captured reference to either would dangle.
      int* field = entry.second;
      t[entry.first] = [field](const eng::Json& v) { return ReadInt(v, field); };
    }
    t["state"] = [](const eng::Json& v) -> Error {
      int n = 0;
      if (Error e = ReadInt(v, &n)) return e;
      // A number outside the known phases is stored as it is; StateManager::CanLoadState then
      // treats it like any phase that is neither Pregame nor Gameover.
      P::sShowState = static_cast<ShowState>(n);
      return std::nullopt;
    };
    const std::pair<const char*, std::string*> texts[] = {
        {"event_start_time", &P::sShowStartTime},
        {"event_start_time_override", &P::sShowTimeOverride},
        {"event_rules_override", &P::sEventRulesPageOverride},
        {"updated_at", &P::sServerUpdatedTime},
        {"promo_code", &P::sPromoCode},
        {"hub_message", &P::sHubMessage},
    };
    for (const auto& entry : texts) {
      std::string* field = entry.second;
      t[entry.first] = [field](const eng::Json& v) { return ReadText(v, field); };
    }
    t["game_time_elapsed"] = [](const eng::Json& v) { return ReadDouble(v, &P::sGameTimeElapsed); };
    t["time"] = [](const eng::Json& v) { return ReadDouble(v, &P::sPlayerTime); };
    t["lock_game_time_elapsed"] = [](const eng::Json& v) { return ReadBool(v, &P::sLockGameTimeElapsed); };
    t["status_ping_rate"] = [](const eng::Json& v) { return ReadInterval(v, &P::sStatusPingRate, "status_ping_rate"); };
    t["item_spawn_min"] = [](const eng::Json& v) { return ReadFloat(v, &ItemSpawnSettings::MIN_SPAWN_DURATION); };
    t["item_spawn_max"] = [](const eng::Json& v) { return ReadFloat(v, &ItemSpawnSettings::MAX_SPAWN_DURATION); };
    t["social"] = ReadSocial;
    t["item_list"] = ReadItemList;
    t["rotating_message"] = ReadRotatingMessages;
    t["battle_count"] = [](const eng::Json& v) { return SaveCount(v, PrefKeys::TotalBattleCount); };
    t["total_play_count"] = [](const eng::Json& v) { return SaveCount(v, PrefKeys::TotalPlayCount); };
    t["token"] = [](const eng::Json& v) { return SaveText(v, &P::SavePlayerToken); };
    // A null sign-in is no sign-in: the saved one is dropped.
    t["auth_token"] = [](const eng::Json& v) -> Error {
      // The reason names only the type, because quoting the value would copy its contents into the
      // warning line.
      if (v.is_object() || v.is_array()) return "expected a text, got an " + std::string(v.type_name());
      P::SetAuthToken(eng::json::ToString(v));
      return std::nullopt;
    };
    t["username"] = [](const eng::Json& v) { return SaveText(v, &P::SaveUsername); };
    t["verification_code"] = [](const eng::Json& v) { return SaveText(v, &P::SaveVerificationCode); };
    // The sub-objects are handed on as the values already read, so a
    // payload is read once however deep it nests.
    t["settings"] = [](const eng::Json& v) { return P::SetEventSettingsInfoFromJson(v); };
    // SetPlayerStatsFromJson logs its own failures and returns nothing, so this entry reports
    // success in every case. The nested call also raises OnRefreshData, before the outer payload
    // is finished.
    t["status"] = [](const eng::Json& v) -> Error {
      P::SetPlayerStatsFromJson(v);
      return std::nullopt;
    };
    // Carried out while the outer payload is still being applied: a nested log-out happens before
    // the members that follow it are read.
    t["flush_data"] = [](const eng::Json& v) { return P::HandleFlushDataFromJson(v); };
    return t;
  }();
  return table;
}

// The "settings" member is logged by the payload loop and again by
// SetEventSettingsInfo; the second line reuses the first's masked text.
struct MaskedMember {
  // Compared by address only and never read through, so it serves as the identity of the value
  // that `text` was made from.
  const eng::Json* value = nullptr;
  std::string text;
};
MaskedMember sLastMasked;

// Gives the type alone, which keeps the value's contents out of the log and of the returned
// reason.
std::string NotAnObject(const eng::Json& value) { return std::string("expected a JSON object, got ") + value.type_name(); }

// Applies one "battlemode"/"storemode" block member by member.
Error ApplyModeBlock(const eng::Json& block, bool* enabled, std::string* subText, bool* greyedOut, bool logMembers) {
  // Writes straight into the live fields, so a failure partway keeps the members already applied
  // and skips the ones after it. If `enabled` is read first and `sub_text` then fails, the mode's
  // switch has changed and its text has not. Members that are absent keep their current values.
  if (!block.is_object()) return "expected an object, got " + eng::json::Dump(block);
  for (auto it = block.begin(); it != block.end(); ++it) {
    if (logMembers) {
      // The member's own name may be a credential key; its value is then left out whole.
      const std::string shown =
          IsCredentialKey(it.key()) ? kRedactedValue : RedactLoosePairs(eng::json::ToString(it.value()));
      eng::Log::Info("battlemode parse: " + RedactLoosePairs(it.key()) + " = " + shown);
    }
    Error e;
    // Other names match no branch and leave `e` empty, so they are passed over without an error.
    if (it.key() == "enabled") {
      e = ReadBool(it.value(), enabled);
    } else if (it.key() == "sub_text") {
      e = ReadText(it.value(), subText);
    } else if (it.key() == "greyed_out") {
      e = ReadBool(it.value(), greyedOut);
    }
    if (e) return it.key() + ": " + *e;
  }
  return std::nullopt;
}

}  // namespace

// These starting values are repeated in ResetForTests. A field added or changed here needs the
// same there, or tests will start from a different state than the game does.
int PlayerDataManager::sNumOfLives = 0;
int PlayerDataManager::sCookies = 0;
int PlayerDataManager::sGrandPrize = 100000;
std::string PlayerDataManager::sShowStartTime;
std::string PlayerDataManager::sShowTimeOverride;
std::string PlayerDataManager::sEventRulesPageOverride;
std::string PlayerDataManager::sServerUpdatedTime;
ShowState PlayerDataManager::sShowState = ShowState::Pregame;
std::string PlayerDataManager::sPromoCode = "PROMO000";
std::vector<EventSocialInfo> PlayerDataManager::sSocialInfo;
std::vector<int> PlayerDataManager::sItemList = {0};
// Calls a function during static initialisation, which works because that function builds its list
// on first use and depends on no other static of this file.
std::vector<std::string> PlayerDataManager::sRotatingMessages = PlayerDataManager::DefaultRotatingMessages();
std::string PlayerDataManager::sHubMessage;
std::string PlayerDataManager::sActiveMsg = kWelcomeMessage;
double PlayerDataManager::sGameTimeElapsed = 0;
bool PlayerDataManager::sLockGameTimeElapsed = false;
int PlayerDataManager::sActivePlayers = 1;
double PlayerDataManager::sPlayerTime = 0;
// -1 means no rank has been received; GetPlayerRank replaces it.
int PlayerDataManager::sPlayerRank = -1;
int PlayerDataManager::sTotalPlayers = 0;
// This delay and the ping rate below are in seconds and change only through ReadInterval, from
// `init_delay` and `status_ping_rate`.
float PlayerDataManager::mEventRequestDelay = 300;
float PlayerDataManager::sStatusPingRate = 30;
int PlayerDataManager::PointsForLife = 300;
int PlayerDataManager::WinningCookieAmount = 10;
int PlayerDataManager::TieCookieAmount = 5;
int PlayerDataManager::BonusCookieAmount = 5;
int PlayerDataManager::LoseCookieAmount = 0;
std::map<std::string, bool> PlayerDataManager::sAuthTypes = {{"apple", true}, {"sms", true}};
// Both modes start off and greyed out until the server's settings say otherwise. The two Enabled
// flags also feed the guard in StateManager::CanLoadState.
bool PlayerDataManager::BattleModeEnabled = false;
std::string PlayerDataManager::BattleModeBtnSubText;
bool PlayerDataManager::BattleModeGreyedOut = true;
bool PlayerDataManager::StoreModeEnabled = false;
std::string PlayerDataManager::StoreModeBtnSubText;
bool PlayerDataManager::StoreModeGreyedOut = true;
AdSettings PlayerDataManager::AdConfig;
eng::Ref<PlayerDataManager> PlayerDataManager::sInstance;
RefreshDataHandler PlayerDataManager::OnRefreshData;
bool PlayerDataManager::sShowStatusFailed = false;
bool PlayerDataManager::sOutAtCountdownEnd = false;

const std::vector<std::string>& PlayerDataManager::DefaultRotatingMessages() {
  static const std::vector<std::string> lines = {
      "Hey gamers, keep your finger on the screen or you\u2019re sus!",
      "Vemo, you still won\u2019t get an island. Dulan, neither will you",
      "Share your stats with us on Reddit! Visit /r/Zandro and /r/Tovalin",
      "Sub to Zandro or I will take all your cookies",
      "Sub to ZandroGaming I will eat all your cookies",
      "Sub to ZandroPhilanthropy and watch me give back all the cookies",
  };
  return lines;
}

// Text that does not parse to an object changes no field and raises no OnRefreshData; the reason
// is only logged, since nothing is returned.
void PlayerDataManager::SetPlayerStats(const std::string& json) {
  std::string why;
  auto payload = eng::json::TryParseObject(json, &why);
  if (!payload) {
    eng::Log::Error("Something went wrong parsing player data: " + RedactParseError(why));
    return;
  }
  SetPlayerStatsFromJson(*payload);
}

// Members are logged and applied one by one in the payload's iteration order. An applier that
// depends on another field sees it updated only if that member came earlier.
void PlayerDataManager::SetPlayerStatsFromJson(const eng::Json& payload) {
  if (!payload.is_object()) {
    eng::Log::Error("Something went wrong parsing player data: " + NotAnObject(payload));
    return;
  }
  const auto& appliers = Appliers();
  // The payload line is put together from the members' masked texts, so no
  // value is masked twice. Saved credentials are masked by the log itself in
  // every line (the store registers them with it when it saves them); here
  // only the values under credential keys are left out.
  std::string logged = "{";
  std::string line;
  for (auto it = payload.begin(); it != payload.end(); ++it) {
    const std::string& key = it.key();
    const std::string shownKey = RedactLoosePairs(key);
    const bool credential = IsCredentialKey(key);
    // A value under a credential key is replaced whole. For other keys the value is kept, and only
    // what sits under credential keys inside it is masked.
    const std::string shown = credential ? std::string(kRedactedValue) : RedactJsonCredentialKeys(it.value());
    // The opening brace alone has size 1, so only the first member goes without a comma.
    if (logged.size() > 1) logged += ',';
    eng::json::AppendQuoted(logged, shownKey);
    logged += ':';
    // The placeholder is bare text and needs quotes added; the other branch's text goes in as it
    // comes.
    if (credential) {
      logged += '"';
      logged += shown;
      logged += '"';
    } else {
      logged += shown;
    }
    line = "[Kesk.SetPlayerStats] Parsing Key[";
    line += shownKey;
    line += "] with value: ";
    line += shown;
    eng::Log::Info(line);
    auto applier = appliers.find(key);
    if (applier == appliers.end()) {
      line = shownKey;
      line += " has not been implemented";
      eng::Log::Info(line);
      continue;
    }
    // Must be set right before the applier runs: SetEventSettingsInfoFromJson receives this same
    // value and recognises it by its address.
    if (key == "settings") sLastMasked = {&it.value(), shown};
    // A failure ends this member only; the loop goes on, so one bad value does not hold back the
    // rest.
    if (Error e = applier->second(it.value())) {
      eng::Log::Warning("Failed parsing key[" + shownKey + "]:" + RedactCredentialsInText(*e));
    }
  }
  logged += '}';
  // The address points into `payload`, which the caller may free. Clearing it keeps a later value
  // at the same address from being logged with this one's text.
  sLastMasked = {};
  eng::Log::Info("Updated player data with payload: " + logged);
  // Raised after all members are in place, so listeners see the whole update. It also fires when
  // some members failed or the payload was an empty object.
  OnRefreshData.Raise();
}

// Logs here only when the text does not parse; otherwise the function below writes the line. The
// returned reason covers the text as a whole: a failing block inside it is logged, and the result
// is still empty.
std::optional<std::string> PlayerDataManager::SetEventSettingsInfo(const std::string& text) {
  std::string why;
  auto settings = eng::json::TryParseObject(text, &why);
  if (!settings) {
    eng::Log::Info("[SetEventSettingsInfo] set SetEventSettingsInfo: " + RedactCredentials(text));
    return RedactParseError(why);
  }
  return SetEventSettingsInfoFromJson(*settings);
}

std::optional<std::string> PlayerDataManager::SetEventSettingsInfoFromJson(const eng::Json& settingsValue) {
  // True only when the payload loop has just masked this very value. A direct call matches no
  // address and masks the text itself.
  const bool masked = sLastMasked.value == &settingsValue;
  eng::Log::Info("[SetEventSettingsInfo] set SetEventSettingsInfo: " +
                 (masked ? sLastMasked.text : RedactJsonCredentialKeys(settingsValue)));
  sLastMasked = {};
  if (!settingsValue.is_object()) return NotAnObject(settingsValue);
  const eng::Json* settings = &settingsValue;
  const auto failed = [](const char* what, const std::string& why) {
    eng::Log::Error(std::string("[SetEventSettingsInfo]  ") + what + RedactCredentialsInText(why));
  };

  // The block is read into a new map that replaces the old one whole. Starting from apple and sms
  // both on, a block with only sms set to true leaves apple unlisted, and ContainsAuthType then
  // answers false for it.
  if (settings->contains("auth")) {
    const eng::Json& auth = settings->at("auth");
    Error e;
    std::map<std::string, bool> types;
    if (!auth.is_object()) {
      e = "expected an object, got " + eng::json::Dump(auth);
    } else {
      // Stops at the first entry that does not convert; the map in use then stays as it was.
      for (auto it = auth.begin(); it != auth.end() && !e; ++it) {
        bool on = false;
        if (Error conv = ReadBool(it.value(), &on)) {
          // The conversion's reason quotes the value, which must not show under a credential's name.
          e = it.key() + ": " + (IsCredentialKey(it.key()) ? std::string("not a switch") : *conv);
        } else {
          types[it.key()] = on;
        }
      }
    }
    if (e) {
      failed("Failed parsing auth event ", *e);
    } else {
      sAuthTypes = std::move(types);
    }
  }
  if (settings->contains("battlemode")) {
    if (Error e = ApplyModeBlock(settings->at("battlemode"), &BattleModeEnabled, &BattleModeBtnSubText,
                                 &BattleModeGreyedOut, true)) {
      failed("Failed parsing battlemode config ", *e);
    }
  }
  if (settings->contains("storemode")) {
    if (Error e = ApplyModeBlock(settings->at("storemode"), &StoreModeEnabled, &StoreModeBtnSubText,
                                 &StoreModeGreyedOut, false)) {
      failed("Failed parsing storemode config ", *e);
    }
  }
  if (settings->contains("event")) {
    const eng::Json& event = settings->at("event");
    Error e;
    if (!event.is_object()) {
      e = "expected an object, got " + eng::json::Dump(event);
    } else if (event.contains("init_delay")) {
      bool stored = false;
      e = ReadInterval(event.at("init_delay"), &mEventRequestDelay, "init_delay", &stored);
      // ReadInterval also returns success for an ignored value, so the line depends on `stored`
      // and not on `e`.
      if (stored) eng::Log::Info("mEventRequestDelay set too: " + eng::FormatInvariant(mEventRequestDelay));
    }
    if (e) failed("Failed parsing event", *e);
  }
  if (settings->contains("adconfig")) {
    // Read into a fresh record, so members the server leaves out return to their defaults instead
    // of keeping earlier values: a link sent once is dropped by a later block without it. A failed
    // read leaves AdConfig alone.
    AdSettings ads;
    std::string adError;
    if (AdSettings::FromJson(settings->at("adconfig"), &ads, &adError)) {
      AdConfig = ads;
      eng::Log::Info("[SetEventSettingsInfo] got adconfig: " + RedactJsonCredentialKeys(AdConfig.ToJson()));
    } else {
      failed("Failed parsing event", adError);
    }
  }
  return std::nullopt;
}

std::optional<std::string> PlayerDataManager::HandleFlushData(const std::string& text) {
  std::string why;
  auto flush = eng::json::TryParseObject(text, &why);
  if (!flush) {
    eng::Log::Warning("Recieved flush player data with tags: " + RedactCredentials(text));
    // The text has already failed to parse, so this call applies nothing and serves to write the
    // error line.
    SetPlayerStats(text);
    return RedactParseError(why);
  }
  return HandleFlushDataFromJson(*flush);
}

std::optional<std::string> PlayerDataManager::HandleFlushDataFromJson(const eng::Json& flush) {
  eng::Log::Warning("Recieved flush player data with tags: " + RedactJsonCredentials(flush));
  // Applied before the log-out flag is looked at, so a phase sent in the same payload already
  // decides the screen chosen below. `log_out_user` has no entry in the table, so the loop reports
  // it as not implemented; that line is expected.
  SetPlayerStatsFromJson(flush);
  if (!flush.is_object()) return NotAnObject(flush);
  if (!flush.contains("log_out_user")) return std::nullopt;
  std::string why;
  auto logOut = eng::json::TryToBool(flush.at("log_out_user"), &why);
  // A flag that does not convert counts as no log-out. It is logged, and the caller is still told
  // of success, as the other members were handled.
  if (!logOut) {
    eng::Log::Error("Failed to log out user: " + RedactCredentialsInText(why));
    return std::nullopt;
  }
  if (!*logOut) return std::nullopt;
  eng::Log::Warning("Recieved flush player data with log out tag");
  ClearPlayerSettings(false);
  // Each choice passes the guard in its phase: before the show Stats would be refused but the
  // login screen is allowed, and in every other phase, Gameover included, Stats is allowed.
  StateManager::LoadState(sShowState != ShowState::Pregame ? StateID::Stats : StateID::LoginScreen, nullptr);
  return std::nullopt;
}

std::string PlayerDataManager::GetGrandPrizeString() { return "$" + eng::FormatN0(sGrandPrize); }

std::string PlayerDataManager::GetShowStartTime() {
  // The fallback is used only for an empty text; a text that does not parse is returned unchanged
  // further down.
  const std::string text = sShowStartTime.empty() ? std::string(kDefaultShowStart) : sShowStartTime;
  // A text without a zone is read as UTC and shown in the device's zone: midnight appears as 19:00
  // of the previous day on a device five hours behind UTC.
  auto instant = eng::DateTime::ParseIso8601(text, eng::ZonelessMeans::Utc);
  if (!instant) {
    // The general form ("M/d/yyyy h:mm:ss tt") carries no zone: its fields
    // are UTC like a zoneless ISO text's, not the device's local time.
    if (auto general = eng::DateTime::ParseGeneral(text)) {
      instant = eng::DateTime::FromParts(eng::DateTimeKind::Utc, general->Year(), general->Month(), general->Day(),
                                         general->Hour(), general->Minute(), general->Second(),
                                         general->Microsecond());
    }
  }
  if (!instant) return text;
  return instant->ToLocalTime().ToGeneralString();
}

EventSocialInfo PlayerDataManager::GetSocialInfo(int index) {
  // Also covers the time before any links have arrived. With two entries, index 2 yields the
  // disabled record.
  if (index < 0 || index >= static_cast<int>(sSocialInfo.size())) {
    EventSocialInfo none;
    // Needed because a new record starts enabled.
    none.enabled = false;
    return none;
  }
  return sSocialInfo[static_cast<size_t>(index)];
}

void PlayerDataManager::RequestActiveMsg() {
  // Keeps the current message; drawing an index from an empty list would read outside it.
  if (sRotatingMessages.empty()) return;
  // Relies on Range leaving out its upper bound: with six lines the index must run from 0 to 5.
  sActiveMsg = sRotatingMessages[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(sRotatingMessages.size())))];
}

// Without a rank the player is placed last: -1 among 500 players gives 500.
int PlayerDataManager::GetPlayerRank() { return sPlayerRank == -1 ? sTotalPlayers : sPlayerRank; }

// A type that is listed as off and one that is not listed give the same answer.
bool PlayerDataManager::ContainsAuthType(const std::string& type) {
  auto it = sAuthTypes.find(type);
  return it != sAuthTypes.end() && it->second;
}

std::string PlayerDataManager::GetPlaceHolderDate() {
  const eng::DateTime now = eng::DateTime::Now();
  // Zero on a Thursday and negative once this week's has passed: on a Friday it is -1, so the
  // result is the day before and not next week's Thursday.
  const int toThursday = static_cast<int>(eng::DayOfWeek::Thursday) - static_cast<int>(now.GetDayOfWeek());
  const eng::DateTime thursday = now.AddDays(toThursday);
  // Month and day carry no leading zeros, and the hour is fixed text with no zone conversion.
  return std::to_string(thursday.Month()) + "." + std::to_string(thursday.Day()) + "." +
         std::to_string(thursday.Year()) + " 20:00:00";
}

// Puts the static fields back to the starting values given at their definitions. Counts written by
// SaveCount sit in the saved settings and are not touched here.
void PlayerDataManager::ResetForTests() {
  sShowStatusFailed = false;
  sOutAtCountdownEnd = false;
  sNumOfLives = 0;
  sCookies = 0;
  sGrandPrize = 100000;
  sShowStartTime.clear();
  sShowTimeOverride.clear();
  sEventRulesPageOverride.clear();
  sServerUpdatedTime.clear();
  sShowState = ShowState::Pregame;
  sPromoCode = "PROMO000";
  sSocialInfo.clear();
  sItemList = {0};
  sRotatingMessages = DefaultRotatingMessages();
  sHubMessage.clear();
  sActiveMsg = kWelcomeMessage;
  sGameTimeElapsed = 0;
  sLockGameTimeElapsed = false;
  sActivePlayers = 1;
  sPlayerTime = 0;
  sPlayerRank = -1;
  sTotalPlayers = 0;
  mEventRequestDelay = 300;
  sStatusPingRate = 30;
  PointsForLife = 300;
  WinningCookieAmount = 10;
  TieCookieAmount = 5;
  BonusCookieAmount = 5;
  LoseCookieAmount = 0;
  sAuthTypes = {{"apple", true}, {"sms", true}};
  BattleModeEnabled = false;
  BattleModeBtnSubText.clear();
  BattleModeGreyedOut = true;
  StoreModeEnabled = false;
  StoreModeBtnSubText.clear();
  StoreModeGreyedOut = true;
  AdConfig = AdSettings{};
  sInstance.reset();
  // Drops the handlers, so listeners from one test are not called by payloads in the next.
  OnRefreshData.Clear();
  // The spawn bounds belong to another struct, but payloads applied here change them, so they are
  // reset along with the store.
  ItemSpawnSettings::MIN_SPAWN_DURATION = 3.0f;
  ItemSpawnSettings::MAX_SPAWN_DURATION = 10.0f;
  // The log holds its registered secrets apart from these fields, so each key is reset there too.
  for (const char* key : {PrefKeys::PlayerToken, PrefKeys::AuthToken, PrefKeys::CachedVerCode}) eng::Log::SetSecret(key, "");
}
