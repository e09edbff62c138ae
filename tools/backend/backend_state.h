// The stand-in backend's whole world: accounts, the show's schedule, battles and purchases,
// kept in one JSON file so a test or a demo can stop the server and pick up where it left off.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace backend {

// Phase numbers as the client reads them from "state".
enum class Phase { Pregame = 0, Lobby = 1, Live = 2, Gameover = 3 };

// Schedule: the lobby opens this long before the start, the show stays live this long after it.
inline constexpr int64_t kLobbyLeadSeconds = 120;
inline constexpr int64_t kLiveSeconds = 600;
inline constexpr int kStartingLives = 3;
inline constexpr int64_t kCodeLifetimeSeconds = 600;
inline constexpr int kBuyInsPerShow = 1;
inline constexpr int kMaxBonusPickupsPerBattle = 20;
inline constexpr double kBattleLength = 300.0;

struct Player {
  std::string token;
  std::string auth_token;  // empty until the account is verified
  std::string username;
  std::string phone_number;
  std::string email;
  std::string code;        // last verification code issued
  int64_t code_issued_at = 0;
  bool verified = false;
  bool rules_shown = false;
  int lives = kStartingLives;
  int cookies = 0;
  int rank = -1;
  double time = 0;         // seconds survived in the last show
  int play_count = 0;
  int battle_count = 0;
  std::string promo_code;  // the player's own code to share
  std::vector<std::string> promos_used;
  int syncs = 0;
  double last_sync_offset = 0;
  std::string last_sync_server_time;  // the client's "serverTime" and "time" texts of its last sync
  std::string last_sync_time;
  // The player's part in the current show; reset when the show changes.
  int show_id = 0;
  bool in_event = false;
  bool eliminated = false;
  bool winner = false;
  int buyins_used = 0;
  // A "flush_data" object (JSON text) set from the admin route, handed out once
  // with the player's next "player" or signed-in "status-v3" reply.
  std::string pending_flush;
};

struct Battle {
  std::string id;
  std::string token;
  std::string opponent_username;
  int opponent_cookies = 0;
  int64_t joined_at_ms = 0;
  double opponent_out_after = 0;  // seconds after the join when the simulated opponent lifts
  double opponent_x = 0;
  double opponent_y = 0;
  double waypoint_x = 0;          // where the simulated finger is heading, and how fast
  double waypoint_y = 0;
  double opponent_speed = 0;      // position units per second
  int pings = 0;
  int samples_received = 0;
  int bonus_pickups = 0;
  bool player_out = false;
  int result = -1;                // BattleResult once decided: Lose 0, Tie 1, Win 2
  int cookies_value = 0;
  int bonus_cookies = 0;
};

struct Purchase {
  std::string token;
  std::string sku;
  int lives_granted = 0;
  int64_t at = 0;
};

struct Show {
  int64_t start_time = 0;     // seconds since the epoch, UTC
  std::string phase_pin;      // "pregame", "lobby", "live", "gameover" or empty for the schedule
  int show_id = 1;
  int prize = 100000;
  bool battle_mode = true;   // the demo show offers battles before it starts
  bool store_mode = true;    // and the store
  bool ads_enabled = true;
  bool instant_verify = false;  // sign-in type "v": create answers as verified
  bool sms_sign_in = true;      // the "auth" switches sent in "settings"
  bool google_sign_in = false;
  bool apple_sign_in = false;
  double status_ping_rate = 30;
  double init_delay = 20;
  double event_ping_rate = 15;
  std::string hub_message = "Welcome to the Tovalin test show";
  int points_for_life = 300;
  int winning_cookies = 10;
  int tie_cookies = 5;
  int bonus_cookies = 5;
  int lose_cookies = 0;
};

// JSON form of the records, member names as in the structs; missing members keep their defaults.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Player, token, auth_token, username, phone_number, email, code,
                                                code_issued_at, verified, rules_shown, lives, cookies, rank, time,
                                                play_count, battle_count, promo_code, promos_used, syncs,
                                                last_sync_offset, last_sync_server_time, last_sync_time, show_id, in_event, eliminated, winner, buyins_used,
                                                pending_flush)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Battle, id, token, opponent_username, opponent_cookies, joined_at_ms,
                                                opponent_out_after, opponent_x, opponent_y, waypoint_x, waypoint_y,
                                                opponent_speed, pings, samples_received,
                                                bonus_pickups, player_out, result, cookies_value, bonus_cookies)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Purchase, token, sku, lives_granted, at)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Show, start_time, phase_pin, show_id, prize, battle_mode, store_mode,
                                                ads_enabled, instant_verify, sms_sign_in, google_sign_in,
                                                apple_sign_in, status_ping_rate, init_delay,
                                                event_ping_rate, hub_message, points_for_life, winning_cookies,
                                                tie_cookies, bonus_cookies, lose_cookies)

struct State {
  Show show;
  std::map<std::string, Player> players;      // by player token
  std::map<std::string, Battle> battles;      // by battle session id
  std::map<std::string, Purchase> purchases;  // by store transaction id
  std::map<std::string, nlohmann::json> promos;  // code -> {"cookies": n, "lives": n}

  // Returns the player owning `token`, or nullptr.
  Player* FindByToken(const std::string& token);
  // By user name and by auth token through an index, so a lookup costs the
  // same with four players or four thousand. The index follows additions and
  // removals of players by itself; after changing a player's user name or
  // auth token call Reindex(token) (the request wrapper does it for the
  // player a request names), or Reindex() after wholesale changes.
  Player* FindByUsername(const std::string& username);
  Player* FindByAuth(const std::string& auth_token);
  void Reindex(const std::string& token);
  void Reindex();

 private:
  struct IndexedKeys {
    std::string username, auth_token;
  };
  void IndexIfStale();
  void Unindex(const std::string& token);
  std::unordered_map<std::string, std::string> by_username_;  // -> token
  std::unordered_map<std::string, std::string> by_auth_;      // -> token
  std::unordered_map<std::string, IndexedKeys> indexed_;      // token -> the keys indexed for it
  bool index_built_ = false;
};

// The phase at `now` (seconds since the epoch), honouring a pin.
Phase CurrentPhase(const Show& show, int64_t now);
// Seconds of show time at `now`: 0 before the start, capped at the end of the live period.
double GameTimeElapsed(const Show& show, int64_t now);
// Parses "pregame".."gameover" (or "0".."3"); false for anything else.
bool ParsePhase(const std::string& text, Phase* out);
const char* PhaseName(Phase phase);
// UTC time as "YYYY-MM-DDTHH:MM:SSZ".
std::string IsoUtc(int64_t seconds);

nlohmann::json ToJson(const State& state);
// Reads a state written by ToJson; members that are missing keep their defaults.
// Returns false (and leaves `out` untouched) when `j` is not a state object.
bool FromJson(const nlohmann::json& j, State* out, std::string* error);

// Loads `path`; a missing file gives a fresh state. Returns false with `error` on a corrupt file.
bool LoadState(const std::string& path, State* out, std::string* error);
// Writes through a temporary file and a rename so a crash never leaves half a file.
bool SaveState(const std::string& path, const State& state, std::string* error);
// The same for a state already turned into text.
bool WriteStateText(const std::string& path, const std::string& text, std::string* error);

}  // namespace backend
