// Battle routes of the stand-in backend: a simulated opponent finger that glides over the grid and
// lifts at a random moment, the bonus pick-ups, and the win/tie/lose decision with the cookies it pays.
#include <algorithm>
#include <cmath>

#include "tools/backend/backend.h"

namespace backend {
namespace {

// Where a finger can be drawn on the client's grid: half a node inside the outermost node centres
// (7 columns by 10 rows, 120 apart, node (0, 0) at (-360, -540)).
constexpr double kFingerMinX = -300, kFingerMaxX = 300, kFingerMinY = -480, kFingerMaxY = 480;
constexpr double kBattlePingRate = 1.0;
constexpr double kSampleInterval = 0.25;
// A held finger drifts from spot to spot at a calm pace, now and then faster.
constexpr double kMinOpponentSpeed = 150, kMaxOpponentSpeed = 450;
constexpr int kBattleLose = 0, kBattleTie = 1, kBattleWin = 2;

const char* const kOpponentNames[] = {"Player2", "FingerFox", "TapTitan", "GridGhost", "SteadyHand"};

double SecondsIn(Backend& b, const Battle& battle) {
  return static_cast<double>(b.NowMs() - battle.joined_at_ms) / 1000.0;
}

bool OpponentOut(Backend& b, const Battle& battle) { return SecondsIn(b, battle) >= battle.opponent_out_after; }

Battle* FindBattle(Backend& b, const json& in, const Player& p, std::string* error) {
  auto it = b.state().battles.find(AsString(in, "battle_sessionId"));
  if (it == b.state().battles.end()) {
    *error = "Unknown battle session";
    return nullptr;
  }
  if (it->second.token != p.token) {
    *error = "The battle belongs to another player";
    return nullptr;
  }
  return &it->second;
}

void PickWaypoint(Backend& b, Battle& battle) {
  battle.waypoint_x = std::round(b.RandomReal(kFingerMinX, kFingerMaxX));
  battle.waypoint_y = std::round(b.RandomReal(kFingerMinY, kFingerMaxY));
  battle.opponent_speed = b.RandomReal(kMinOpponentSpeed, kMaxOpponentSpeed);
}

// One ping period of opponent samples, one per sample interval: the finger glides in straight
// lines toward a spot on the grid and, once there, heads for the next one.
json OpponentSamples(Backend& b, Battle& battle) {
  json list = json::array();
  for (double t = 0; t < kBattlePingRate; t += kSampleInterval) {
    double step = battle.opponent_speed * kSampleInterval;
    double dx = battle.waypoint_x - battle.opponent_x;
    double dy = battle.waypoint_y - battle.opponent_y;
    double left = std::hypot(dx, dy);
    if (left <= step || battle.opponent_speed <= 0) {
      battle.opponent_x = battle.waypoint_x;
      battle.opponent_y = battle.waypoint_y;
      PickWaypoint(b, battle);
    } else {
      battle.opponent_x = std::round(battle.opponent_x + dx / left * step);
      battle.opponent_y = std::round(battle.opponent_y + dy / left * step);
    }
    list.push_back({{"s", std::min(left, step) / kSampleInterval},
                    {"t", kSampleInterval},
                    {"x", battle.opponent_x},
                    {"y", battle.opponent_y}});
  }
  return list;
}

Reply Join(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  if (!b.state().show.battle_mode) return Reply::Fail("Battle mode is switched off");
  if (CurrentPhase(b.state().show, b.Now()) != Phase::Pregame) return Reply::Fail("Battles are closed during the show");
  Battle battle;
  do {
    battle.id = std::to_string(b.RandomInt(1000000, 9999998));
  } while (b.state().battles.count(battle.id) != 0);
  battle.token = p->token;
  battle.opponent_username = kOpponentNames[b.RandomInt(0, 4)];
  battle.opponent_cookies = b.RandomInt(0, 999);
  battle.joined_at_ms = b.NowMs();
  // Counted from the join, so the 10 s place-your-finger countdown comes first; past the
  // 300 s battle timer the opponent never lifts and the battle ends in a tie.
  battle.opponent_out_after = b.RandomReal(40, 400);
  battle.opponent_x = std::round(b.RandomReal(kFingerMinX, kFingerMaxX) / 2);
  battle.opponent_y = std::round(b.RandomReal(kFingerMinY, kFingerMaxY) / 2);
  PickWaypoint(b, battle);
  Reply r;
  r.changed = true;
  r.result["battle_sessionId"] = battle.id;
  r.result["oppenent_username"] = battle.opponent_username;
  r.result["oppenent_cookies"] = battle.opponent_cookies;
  b.state().battles.emplace(battle.id, battle);
  return r;
}

Reply Ping(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  Battle* battle = FindBattle(b, in, *p, &error);
  if (battle == nullptr) return Reply::Fail(error);
  ++battle->pings;
  json samples = json::parse(AsString(in, "position"), nullptr, false);
  if (samples.is_array()) battle->samples_received += static_cast<int>(samples.size());
  const bool over = battle->result >= 0 || battle->player_out || OpponentOut(b, *battle);
  Reply r;
  r.changed = true;
  r.result["gameover"] = over;
  r.result["position"] = over ? std::string("[]") : OpponentSamples(b, *battle).dump();
  r.result["ping_rate"] = kBattlePingRate;
  return r;
}

Reply Eliminate(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  Battle* battle = FindBattle(b, in, *p, &error);
  if (battle == nullptr) return Reply::Fail(error);
  battle->player_out = true;
  Reply r;
  r.changed = true;
  r.result["gameover"] = true;
  return r;
}

Reply Cookie(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  Battle* battle = FindBattle(b, in, *p, &error);
  if (battle == nullptr) return Reply::Fail(error);
  if (battle->result >= 0) return Reply::Fail("The battle is over");
  if (battle->bonus_pickups >= kMaxBonusPickupsPerBattle) return Reply::Fail("No more bonus cookies in this battle");
  // Each request is one pick-up, credited at once; the result only reports the sum.
  ++battle->bonus_pickups;
  p->cookies += b.state().show.bonus_cookies;
  Reply r;
  r.changed = true;
  r.result["bonus_cookies"] = battle->bonus_pickups * b.state().show.bonus_cookies;
  r.result["cookies"] = p->cookies;
  return r;
}

Reply Result(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  Battle* battle = FindBattle(b, in, *p, &error);
  if (battle == nullptr) return Reply::Fail(error);
  Reply r;
  // The decision is made once; a retried result request gets the same answer and no second payout.
  if (battle->result < 0) {
    const Show& show = b.state().show;
    const bool opponent_out = OpponentOut(b, *battle);
    const bool tied = AsBool(in, "tied", false);
    if (opponent_out && !battle->player_out) {
      battle->result = kBattleWin;
      battle->cookies_value = show.winning_cookies;
    } else if (tied && !battle->player_out && !opponent_out && SecondsIn(b, *battle) >= kBattleLength) {
      battle->result = kBattleTie;
      battle->cookies_value = show.tie_cookies;
    } else {
      battle->result = kBattleLose;
      battle->cookies_value = show.lose_cookies;
    }
    battle->bonus_cookies = battle->bonus_pickups * show.bonus_cookies;
    p->cookies += battle->cookies_value;
    ++p->battle_count;
    r.changed = true;
  }
  r.result["battle_result"] = battle->result;
  r.result["cookies_value"] = battle->cookies_value;
  r.result["bonus_cookies"] = battle->bonus_cookies;
  r.result["cookies"] = p->cookies;
  return r;
}

}  // namespace

void RegisterBattleRoutes(httplib::Server& server, Backend& backend) {
  Backend* b = &backend;
  backend.Post(server, "battle/join", [b](const json& in, const httplib::Request&) { return Join(*b, in); });
  backend.Post(server, "battle/ping", [b](const json& in, const httplib::Request&) { return Ping(*b, in); });
  backend.Post(server, "battle/eliminate", [b](const json& in, const httplib::Request&) { return Eliminate(*b, in); });
  backend.Post(server, "battle/cookie", [b](const json& in, const httplib::Request&) { return Cookie(*b, in); });
  backend.Post(server, "battle/result", [b](const json& in, const httplib::Request&) { return Result(*b, in); });
}

}  // namespace backend
