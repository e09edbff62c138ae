// The player-data store: payloads applied key by key, the conversions, the
// settings blocks, a server flush, the saved values and the ad counters.
#include <climits>
#include <string>

#include "core/data/item_spawn_settings.h"
#include "core/data/pref_keys.h"
#include "core/text/localization_manager.h"
#include "core_fixture.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"

namespace {

using coretest::CoreTest;
using P = PlayerDataManager;

// Counts refresh events for as long as it is in scope. The handler is registered under a fixed key
// and removed under the same key, so two counters alive at once would share that key.
struct RefreshCounter {
  int count = 0;
  RefreshCounter() {
    P::OnRefreshData.Add(nullptr, eng::HandlerKey("test.count"), [this] { ++count; });
  }
  ~RefreshCounter() { P::OnRefreshData.Remove(nullptr, eng::HandlerKey("test.count")); }
  // The registered lambda holds this object's address, so a copy would not be the one counting,
  // and its destructor would remove the original's handler.
  RefreshCounter(const RefreshCounter&) = delete;
  RefreshCounter& operator=(const RefreshCounter&) = delete;
};

// One row of the conversion table: the payload to apply, how to read back the field it targets,
// and the text that field should then give. Reading through a function lets fields of different
// types share one table.
struct Conversion {
  const char* payload;
  std::function<std::string()> read;
  const char* expected;
  bool fails;  // logged as a failed key, the field keeping its value
};

TEST_F(CoreTest, PayloadValuesFollowThePlatformConversionRules) {
  auto lives = [] { return std::to_string(P::GetNumOfLives()); };
  auto lock = [] { return std::string(P::GetLockGameTimeElapsed() ? "true" : "false"); };
  auto hub = [] { return P::GetHubMessage(); };
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Numbers in text are
  // accepted with spaces around them or in exponent form. Null becomes 0 or false for numbers and
  // flags but is a failure for a string, while an object given for a string is stored as its
  // compact JSON text.
  const Conversion cases[] = {
      {R"({"lives": 2.5})", lives, "2", false},
      {R"({"lives": 3.5})", lives, "4", false},
      {R"({"lives": "3"})", lives, "3", false},
      {R"({"lives": " -1 "})", lives, "-1", false},
      {R"({"lives": null})", lives, "0", false},
      {R"({"lives": true})", lives, "1", false},
      {R"({"lives": "three"})", lives, "9", true},
      {R"({"lives": [1]})", lives, "9", true},
      {R"({"prize": "1e3"})", [] { return std::to_string(P::sGrandPrize); }, "1000", false},
      {R"({"state": 7})", [] { return std::to_string(static_cast<int>(P::GetShowState())); }, "7", false},
      {R"({"lock_game_time_elapsed": "TRUE"})", lock, "true", false},
      {R"({"lock_game_time_elapsed": 2})", lock, "true", false},
      {R"({"lock_game_time_elapsed": null})", lock, "false", false},
      {R"({"game_time_elapsed": "12.5"})", [] { return std::to_string(P::GetGameTimeElapsed()); }, "12.500000", false},
      {R"({"status_ping_rate": "15"})", [] { return std::to_string(P::GetStatusPingRate()); }, "15.000000", false},
      {R"({"hub_message": 42})", hub, "42", false},
      {R"({"hub_message": {"a": 1}})", hub, R"({"a":1})", false},
      {R"({"hub_message": null})", hub, "kept", true},
      {R"({"item_spawn_min": 1.5})", [] { return std::to_string(ItemSpawnSettings::MIN_SPAWN_DURATION); }, "1.500000", false},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.payload);
    P::ResetForTests();
    // The seeds differ from the result of every successful row for the same field, so reading 9 or
    // "kept" afterwards proves that a failed conversion left the field alone.
    P::sNumOfLives = 9;
    P::sHubMessage = "kept";
    host->log().Clear();
    P::SetPlayerStats(c.payload);
    EXPECT_EQ(c.read(), c.expected);
    // The warning is checked in both directions: a failed row must log it, and a successful row
    // must not.
    EXPECT_EQ(log().Contains(eng::LogLevel::Warning, "Failed parsing key["), c.fails);
  }
}

TEST_F(CoreTest, ABadMemberIsSkippedAndTheRestApplied) {
  RefreshCounter refresh;
  // Bad members stand between good ones, so lives before and prize after the broken cookies show
  // that one failure does not end the loop over the payload.
  P::SetPlayerStats(R"({"lives": 2, "cookies": "lots", "mystery": 1, "prize": 500, "social": [{"enabled": "x"}],
                        "item_list": [], "rotating_message": []})");
  EXPECT_EQ(P::GetNumOfLives(), 2);
  EXPECT_EQ(P::GetNumberOfPlayerCookies(), 0);
  EXPECT_EQ(P::GetGrandPrizeString(), "$500");
  EXPECT_TRUE(P::GetItemList().empty());
  // An empty message list brings the default messages back instead of leaving nothing to rotate,
  // while an empty item list simply stays empty.
  EXPECT_EQ(P::sRotatingMessages, P::DefaultRotatingMessages());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "Failed parsing key[cookies]:"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "Failed parsing key[social]:"));
  EXPECT_TRUE(log().Contains("mystery has not been implemented"));
  EXPECT_TRUE(log().Contains("[Kesk.SetPlayerStats] Parsing Key[prize] with value: 500"));
  EXPECT_TRUE(log().Contains("Updated player data with payload: "));
  // The event is raised once for the whole payload, not once per member, and failed members do not
  // suppress it.
  EXPECT_EQ(refresh.count, 1);
}

TEST_F(CoreTest, NotAnObjectAppliesNothingAndRaisesNoEvent) {
  RefreshCounter refresh;
  // "null" is valid JSON but not an object, so it is turned down like the broken texts. Each of
  // the four must log its own line.
  for (const char* text : {"[1, 2]", "not json", "", "null"}) {
    P::SetPlayerStats(text);
  }
  EXPECT_EQ(refresh.count, 0);
  EXPECT_EQ(log().Count("Something went wrong parsing player data: "), 4);
}

TEST_F(CoreTest, MemberOrderDecidesBetweenStatusAndATopLevelKey) {
  struct Case {
    const char* payload;
    int lives;
  };
  // Members are applied in the order they are written, and a status block is applied at the point
  // where it stands. In the last row the inner 5 comes before the 4 beside it, so 4 is what
  // remains.
  const Case cases[] = {
      {R"({"status": {"lives": 1}, "lives": 2})", 2},
      {R"({"lives": 2, "status": {"lives": 1}})", 1},
      {R"({"status": {"status": {"lives": 5}, "lives": 4}})", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    P::ResetForTests();
    RefreshCounter refresh;
    P::SetPlayerStats(c.payload);
    EXPECT_EQ(P::GetNumOfLives(), c.lives);
    // Only a lower bound, because the number of events grows with the depth of nesting.
    EXPECT_GE(refresh.count, 2);  // the nested payload raises the event itself
  }
}

TEST_F(CoreTest, SettingsBlocksApplyEachInItsOwnGuard) {
  // Each block carries a different outcome: battlemode breaks in the middle, storemode fails on
  // its first member, and event and adconfig must still be applied after both.
  P::SetPlayerStats(R"({"settings": {
      "auth": {"sms": true},
      "battlemode": {"enabled": true, "sub_text": null, "greyed_out": false},
      "storemode": {"enabled": "yes"},
      "event": {"init_delay": "45"},
      "adconfig": {"AdsEnabled": false, "BannerContent": "Hi"}}})");
  EXPECT_TRUE(P::ContainsAuthType("sms"));
  EXPECT_FALSE(P::ContainsAuthType("apple"));
  EXPECT_TRUE(P::BattleModeEnabled);      // applied before the bad member
  EXPECT_TRUE(P::BattleModeGreyedOut);    // after it: not reached
  // The text "yes" is not accepted as a flag, so the field keeps its value; only the storemode
  // block is given up.
  EXPECT_FALSE(P::StoreModeEnabled);
  EXPECT_EQ(P::GetDefaultPing(), 45.0f);
  EXPECT_FALSE(P::AdConfig.AdsEnabled);
  EXPECT_EQ(P::AdConfig.BannerContent, "Hi");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[SetEventSettingsInfo]  Failed parsing battlemode config "));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[SetEventSettingsInfo]  Failed parsing storemode config "));
  EXPECT_TRUE(log().Contains("battlemode parse: enabled = True"));
  EXPECT_TRUE(log().Contains("mEventRequestDelay set too: 45"));

  // An adconfig naming nothing known brings back the defaults.
  P::SetPlayerStats(R"({"settings": {"adconfig": {"Other": 1}}})");
  EXPECT_TRUE(P::AdConfig.AdsEnabled);
  EXPECT_EQ(P::AdConfig.BannerContent, "");

  // Settings that are no object fail as the key "settings".
  P::SetPlayerStats(R"({"settings": [1]})");
  // The failure is caught one level higher than for a broken block, so it shows as a warning about
  // the key and not as an error from a block.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "Failed parsing key[settings]:"));
}

TEST_F(CoreTest, FlushAppliesItsValuesAndLogsOutByPhase) {
  struct Case {
    int phase;
    const char* screen;
  };
  // The screen opened after the log-out depends on the state carried by the same payload: 2 leads
  // to "Stats" and 0 to "LoginScreen". The payload's values must therefore be in place before the
  // screen is chosen.
  for (const Case c : {Case{2, "Stats"}, Case{0, "LoginScreen"}}) {
    SCOPED_TRACE(c.screen);
    host->log().Clear();
    // The saved values are written anew for each phase, since the flush of the previous round has
    // cleared them.
    eng::SavedSettings::SetString(PrefKeys::PlayerToken, "player-token-1");
    eng::SavedSettings::SetString(PrefKeys::AuthToken, "auth-token-1");
    eng::SavedSettings::SetInt(PrefKeys::TotalPlayCount, 4);
    LocalizationManager::SetCurrentLanguage(1);
    RefreshCounter refresh;
    P::SetPlayerStats(R"({"flush_data": {"lives": 1, "state": )" + std::to_string(c.phase) +
                      R"(, "log_out_user": true}})");
    EXPECT_EQ(P::GetNumOfLives(), 1);
    EXPECT_FALSE(eng::SavedSettings::HasKey(PrefKeys::PlayerToken));
    EXPECT_FALSE(P::HasCachedPlayer());
    EXPECT_FALSE(eng::SavedSettings::HasKey(PrefKeys::TotalPlayCount));
    // The default of -1 tells a missing key from a kept one; language 1 was current when the flush
    // arrived and has to survive it.
    EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::LanguageSettings, -1), 1);
    EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "Recieved flush player data with log out tag"));
    EXPECT_TRUE(log().Contains(std::string("Load the state: ") + c.screen));
    // One event comes from the flushed values, applied as a payload of their own, and one from the
    // payload around them.
    EXPECT_EQ(refresh.count, 2);
  }
  // Without the tag nothing is cleared.
  eng::SavedSettings::SetString(PrefKeys::AuthToken, "auth-token-2");
  // The tag is present but false, so its mere presence must not log the player out; the sign-in
  // saved just above still counts as a cached player.
  P::SetPlayerStats(R"({"flush_data": {"log_out_user": false}})");
  EXPECT_TRUE(P::HasCachedPlayer());
}

TEST_F(CoreTest, CredentialsGoToTheSavedSettingsAndNotToTheLog) {
  P::SetPlayerStats(R"({"token": "tok-123456", "auth_token": "auth-abcdef", "username": "zoe",
                        "verification_code": "987654", "battle_count": 3, "total_play_count": "2"})");
  // The values are first read back to prove they were stored. Without that, the search of the log
  // below would also pass if the payload had been dropped.
  EXPECT_EQ(P::GetPlayerToken(), "tok-123456");
  EXPECT_EQ(P::GetAuthToken(), "auth-abcdef");
  EXPECT_EQ(P::GetVerificationCode(), "987654");
  EXPECT_EQ(P::GetUserName(true), "@zoe");
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalBattleCount), 3);
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalPlayCount), 2);
  for (const auto& line : log().lines()) {
    for (const char* secret : {"tok-123456", "auth-abcdef", "987654"}) {
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
  }
  // An empty sign-in signs the player out.
  P::SetPlayerStats(R"({"auth_token": ""})");
  // An empty sign-in is not stored as an empty value but removes the cached one, which is what
  // HasCachedPlayer looks at.
  EXPECT_FALSE(P::HasCachedPlayer());
  EXPECT_TRUE(log().Contains("Player auth token was null, clearing cached token"));
}

TEST_F(CoreTest, GettersAndDefaults) {
  // No name has been saved yet, so the fallback name is used, and it gets the same "@" as a real
  // one.
  EXPECT_EQ(P::GetUserName(true), "@player");
  EXPECT_FALSE(P::HasCachedPlayer());
  EXPECT_EQ(P::GetGrandPrizeString(), "$100,000");
  P::SetPlayerStats(R"({"rank": -1, "total_players": 250, "social": [{"label": "a"}, {"social": 1}]})");
  // A rank of -1 is replaced by the number of players, so the getter gives 250, the last place.
  EXPECT_EQ(P::GetPlayerRank(), 250);
  // An index past the end gives a blank entry instead of reading outside the list. This differs
  // from an entry that exists but lacks a label, which is filled with the channel handle further
  // down.
  const EventSocialInfo beyond = P::GetSocialInfo(5);
  EXPECT_FALSE(beyond.enabled);
  EXPECT_EQ(beyond.label, "");
  EXPECT_EQ(P::GetSocialInfo(0).label, "a");
  EXPECT_EQ(P::GetSocialInfo(1).social, 1);
  EXPECT_EQ(P::GetSocialInfo(1).label, eng::ClientConfig::HostChannelHandle());
  // Null is accepted for both lists and empties them, so index 0, which held a label a moment ago,
  // now gives the blank entry.
  P::SetPlayerStats(R"({"social": null, "item_list": null})");
  EXPECT_EQ(P::GetSocialInfo(0).enabled, false);
  EXPECT_TRUE(P::GetItemList().empty());
}

TEST_F(CoreTest, AdCountersPaceTheSponsorItemsAndTheVideo) {
  EXPECT_TRUE(P::CanSpawnAdItem());  // nothing collected yet
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalBattleCount), 5);
  P::CollectedAdItem();
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::AdItemsCollected), 1);
  // Five plays have to pass after a collected item before the next may appear. The question is
  // asked before each increase, so it is answered after 0 to 4 plays, and the sixth answer, after
  // the loop, is yes.
  for (int play = 1; play <= 5; ++play) {
    EXPECT_FALSE(P::CanSpawnAdItem()) << "after " << play - 1 << " plays";
    P::IncreaseGamePlayCount();
    // Only the first play after the item calls for the video; from the second on the answer is no.
    EXPECT_EQ(P::ShouldPlayBattleAd(), play < 2) << "play " << play;
  }
  EXPECT_TRUE(P::CanSpawnAdItem());

  // With ads off only the collected count and the reset move.
  P::AdConfig.AdsEnabled = false;
  // With ads off both increases leave the counters alone, so the play count stays at the 5 reached
  // in the loop. The two questions are answered no whatever the counters hold.
  P::IncreaseGamePlayCount();
  P::IncreaseBattleCount();
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalPlayCount), 5);
  EXPECT_FALSE(P::CanSpawnAdItem());
  EXPECT_FALSE(P::ShouldPlayBattleAd());
  P::CollectedAdItem();
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::AdItemsCollected), 2);
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalBattleCount), 0);

  // An absent battle counter counts as 5 for IncreaseBattleCount.
  P::AdConfig.AdsEnabled = true;
  eng::SavedSettings::DeleteKey(PrefKeys::TotalBattleCount);
  P::IncreaseBattleCount();
  // 5 + 1 = 6: the missing counter is taken as 5 and then raised, not started from 0.
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalBattleCount), 6);
  EXPECT_TRUE(log().Contains("PlayerToken: AdItemsCollected: 2, AuthToken: "));
}

TEST_F(CoreTest, ClearPlayerSettingsKeepsOnlyTheLanguage) {
  // The language shown now is what is written back, whatever was saved.
  eng::SavedSettings::SetInt(PrefKeys::LanguageSettings, 0);
  // The saved language is 0 and the shown one is 1, so reading 1 afterwards proves that the value
  // was written back from the current language and not merely spared.
  LocalizationManager::SetCurrentLanguage(1);
  eng::SavedSettings::SetString(PrefKeys::Username, "amy");
  eng::SavedSettings::SetString(PrefKeys::PendingItems, "[]");
  P::ClearPlayerSettings(true);
  EXPECT_EQ(P::GetSavedLanguage(), 1);
  EXPECT_FALSE(eng::SavedSettings::HasKey(PrefKeys::Username));
  EXPECT_FALSE(eng::SavedSettings::HasKey(PrefKeys::PendingItems));
  EXPECT_TRUE(log().Contains("Deleted all player settings"));
}

// Every line the store writes about a payload keeps the credential values
// out, the failure lines and the battle-mode member lines included.
TEST_F(CoreTest, NoLineAboutAPayloadCarriesACredential) {
  // The same text is hidden in every payload below, so one search covers them all. A payload added
  // here must use it too, or its check passes without testing anything.
  const char* secret = "ab12cd34ef";
  // Most rows put an object where another type is expected, so that the failure message has a
  // credential within reach. The last two are harder: in one the credential is part of a key, in
  // the other the JSON is cut off, so there is no parsed member to mask by name.
  const std::string payloads[] = {
      R"({"social":{"token":"ab12cd34ef"}})",
      R"({"item_list":{"token":"ab12cd34ef"}})",
      R"({"rotating_message":{"auth_token":"ab12cd34ef"}})",
      R"({"settings":{"auth":{"token":"ab12cd34ef"}}})",
      R"({"settings":{"event":{"init_delay":{"token":"ab12cd34ef"}}}})",
      R"({"settings":{"adconfig":{"AdsEnabled":{"token":"ab12cd34ef"}}}})",
      R"({"settings":{"battlemode":{"token":"ab12cd34ef","enabled":{"token":"ab12cd34ef"}}}})",
      R"({"status":{"social":{"token":"ab12cd34ef"}}})",
      R"({"token: ab12cd34ef":1})",
      R"({"token":"ab12cd34ef)",
  };
  for (const std::string& payload : payloads) {
    SCOPED_TRACE(payload);
    host->log().Clear();
    P::SetPlayerStats(payload);
    // A payload that logged nothing would pass the search below without proving anything.
    ASSERT_FALSE(log().lines().empty());
    for (const auto& line : log().lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
  // The lines themselves still say what failed.
  host->log().Clear();
  P::SetPlayerStats(R"({"social":{"token":"ab12cd34ef"}})");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "Failed parsing key[social]:expected a list, got "));
  host->log().Clear();
  P::SetPlayerStats(R"({"settings":{"battlemode":{"token":"ab12cd34ef"}}})");
  // The member line keeps the name and replaces only the value, so the log still shows which
  // member arrived.
  EXPECT_TRUE(log().Contains("battlemode parse: token = ***"));
}

// The log itself masks the saved credentials in every line, whoever logs
// them, from the moment they are saved until they are cleared.
TEST_F(CoreTest, TheLogMasksSavedCredentialsInEveryLine) {
  P::SetPlayerStats(R"({"token": "tok-123456", "auth_token": "auth-abcdef", "verification_code": "987654"})");
  // Here the values stand in free text with no name beside them, so they can be recognised only
  // because they were saved.
  eng::Log::Info("anyone logs tok-123456, auth-abcdef and 987654");
  // These values were never saved; they are masked by the name in front of them, in both the JSON
  // form and the name=value form.
  eng::Log::Info(R"(a reply {"token":"fresh-one"} and Authorization=abc)");
  EXPECT_TRUE(log().Contains("anyone logs ***, *** and ***"));
  EXPECT_TRUE(log().Contains(R"(a reply {"token":"***"} and Authorization=***)"));
  // A saved value standing as a payload's key is left out of the member
  // line, the unknown-key line and the payload line.
  host->log().Clear();
  P::SetPlayerStats(R"({"tok-123456": 1})");
  EXPECT_TRUE(log().Contains("[Kesk.SetPlayerStats] Parsing Key[***] with value: 1"));
  EXPECT_TRUE(log().Contains("*** has not been implemented"));
  for (const auto& line : log().lines()) EXPECT_EQ(line.text.find("tok-123456"), std::string::npos) << line.text;
  P::ClearPlayerSettings(false);
  eng::Log::Info("after tok-123456");
  // Once the settings are cleared, the old token is ordinary text again and passes through
  // unmasked.
  EXPECT_TRUE(log().Contains("after tok-123456"));
}

TEST_F(CoreTest, PlayCountersStopAtTheTopOfInt) {
  // 2147483647 is INT_MAX on the usual 32-bit int. One more would overflow a signed integer, which
  // is undefined behaviour in C++, so the counters have to check before adding.
  P::SetPlayerStats(R"({"battle_count": 2147483647, "total_play_count": 2147483647})");
  P::IncreaseGamePlayCount();
  // A finished play also raises the battle counter, so both counters have to hold at the limit
  // after this one call.
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalBattleCount), INT_MAX);
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalPlayCount), INT_MAX);
  P::IncreaseBattleCount();
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalBattleCount), INT_MAX);
  eng::SavedSettings::SetInt(PrefKeys::AdItemsCollected, INT_MAX);
  P::CollectedAdItem();
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::AdItemsCollected), INT_MAX);
}

// A credential no server of this game would send would make every later
// request fail, even after a restart; it is not saved, and only its length
// is logged.
TEST_F(CoreTest, OverlongCredentialsAreNotSaved) {
  P::SetPlayerStats(R"({"token": "tok-123456", "auth_token": "auth-abcdef", "verification_code": "987654"})");
  // 1 << 20 is 1048576, the length the log line is expected to name.
  const std::string huge(1 << 20, 'x');
  // All three credentials are oversized in one payload, so each needs its own length check, and
  // the log must hold three lines. The shorter values saved before have to remain.
  eng::Json payload = {{"token", huge}, {"auth_token", huge}, {"verification_code", huge}};
  P::SetPlayerStats(eng::json::Dump(payload));
  EXPECT_EQ(P::GetPlayerToken(), "tok-123456");
  EXPECT_EQ(P::GetAuthToken(), "auth-abcdef");
  EXPECT_EQ(P::GetVerificationCode(), "987654");
  EXPECT_EQ(log().Count("of 1048576 bytes is longer than 4096, not saved"), 3);
  // The limit is inclusive: exactly 4096 bytes are still saved. It is tested on the save function
  // itself, without a payload.
  const std::string longest(4096, 'y');
  P::SavePlayerToken(longest);
  EXPECT_EQ(P::GetPlayerToken(), longest);
}

}  // namespace

namespace {

// The same values go through two settings, the status rate and the event delay, which share the
// rule but have different defaults.
TEST_F(CoreTest, PollIntervalsThatWouldPollEveryFrameOrNeverAreNotStored) {
  struct Case {
    const char* name;
    const char* value;  // JSON text
    float expected;     // what the store holds afterwards
    bool warned;
  };
  // An expected value of 30 doubles as the mark of a refused row, since that is the status rate's
  // default. A valid rate of 30 must not be added, or the delay check below would look for 300.
  // 1e39 is a valid double but above the float maximum of about 3.4e38, so it would turn into
  // infinity when stored.
  const Case kCases[] = {
      {"a rate", "20", 20, false},
      {"zero keeps the jitter alone", "0", 0, false},
      {"negative", "-20", 30, true},
      {"beyond the float range", "1e39", 30, true},
      {"a huge double", "1.7e308", 30, true},
      {"negative text", "\"-5\"", 30, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The reset restores the defaults, so a refused value shows as 30 and 300 and not as what an
    // earlier row stored.
    P::ResetForTests();
    // A new capture for each row keeps a warning from an earlier row from satisfying the checks of
    // this one.
    eng::LogCapture capture;
    P::SetPlayerStats(std::string(R"({"status_ping_rate": )") + c.value + "}");
    EXPECT_FLOAT_EQ(P::GetStatusPingRate(), c.expected);
    P::SetPlayerStats(std::string(R"({"settings": {"event": {"init_delay": )") + c.value + "}}}");
    // The delay's default is 300, so a refused row must give 300 here, while an accepted row gives
    // the same number for both settings.
    EXPECT_FLOAT_EQ(P::GetDefaultPing(), c.expected == 30 ? 300 : c.expected);
    EXPECT_EQ(capture.Contains(eng::LogLevel::Warning, "[PlayerDataManager] Ignored status_ping_rate"), c.warned);
    EXPECT_EQ(capture.Contains(eng::LogLevel::Warning, "[PlayerDataManager] Ignored init_delay"), c.warned);
    EXPECT_EQ(capture.Contains("mEventRequestDelay set too: "), !c.warned);
  }
  // A good value after a bad one is taken, and the bad one kept nothing.
  P::SetPlayerStats(R"({"status_ping_rate": 12})");
  EXPECT_FLOAT_EQ(P::GetStatusPingRate(), 12);
}

TEST_F(CoreTest, ShowStartTimeReadsEveryDateFormAsUtcWithoutAZone) {
  // The zone is fixed so that the expected local times do not depend on the machine. New York is
  // five hours behind UTC in winter, and every date in the table falls in winter.
  eng::ScopedTimeZone zone("America/New_York");
  ASSERT_TRUE(zone.ok());
  struct Case {
    const char* name;
    const char* stored;
    const char* shown;  // the device's local general form
  };
  // 20:00 UTC minus five hours is 3:00 PM. The row with an offset reaches the same instant, as
  // 21:00 at +01:00 is 20:00 UTC. A date alone means midnight UTC, which is 7:00 PM on the day
  // before in New York. Text that cannot be read as a date is shown as it was stored.
  const Case kCases[] = {
      {"ISO, no zone: UTC", "2027-01-10T20:00:00", "1/10/2027 3:00:00 PM"},
      {"ISO with Z", "2027-01-10T20:00:00Z", "1/10/2027 3:00:00 PM"},
      {"ISO with an offset", "2027-01-10T21:00:00+01:00", "1/10/2027 3:00:00 PM"},
      {"general form, 12-hour: UTC", "1/10/2027 8:00:00 PM", "1/10/2027 3:00:00 PM"},
      {"general form, 24-hour: UTC", "1/10/2027 20:00", "1/10/2027 3:00:00 PM"},
      {"general form, date only: UTC midnight", "1/10/2027", "1/9/2027 7:00:00 PM"},
      {"unreadable: unchanged", "next thursday", "next thursday"},
      {"nothing yet: the fixed past instant", "", "12/29/2020 7:00:00 PM"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The field is set directly, so the rows test only the reading and formatting in the getter
    // and not the payload's conversion.
    P::sShowStartTime = c.stored;
    EXPECT_EQ(P::GetShowStartTime(), c.shown);
  }
}

}  // namespace
