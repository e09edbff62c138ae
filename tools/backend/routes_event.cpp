// Main-event routes of the stand-in backend: the show clock ping, lost lives, results, elimination, clock sync.
#include <cmath>

#include "tools/backend/backend.h"

namespace backend {
namespace {

Phase PhaseNow(Backend& b) { return CurrentPhase(b.state().show, b.Now()); }

// The player stands alone: the only one still in among two or more who played this show.
bool LastStanding(Backend& b, const Player& p) {
  return !p.eliminated && p.lives >= 0 && b.TotalPlayers() >= 2 && b.ActivePlayers() == 1;
}

// Winner when the show ended with the player still in, or when everyone else is out.
bool DecideWinner(Backend& b, Player& p) {
  if (p.winner) return true;
  if (!p.in_event || p.eliminated || p.lives < 0) return false;
  if (PhaseNow(b) == Phase::Gameover || LastStanding(b, p)) {
    p.winner = true;
    p.rank = 1;
  }
  return p.winner;
}

void Eliminate(Backend& b, Player& p, double time) {
  if (p.eliminated) return;
  const int still_in = b.ActivePlayers();  // counts this player too
  p.eliminated = true;
  p.rank = std::max(1, still_in);
  if (time > 0) p.time = time;
  ++p.play_count;
}

// Only a live show takes part; the first event request of a live show joins the player to it.
Player* EventPlayer(Backend& b, const json& in, std::string* error) {
  Player* p = b.RequirePlayer(in, error);
  if (p == nullptr) return nullptr;
  b.SyncShow(*p);
  const Phase phase = PhaseNow(b);
  if (phase != Phase::Live && !(phase == Phase::Gameover && p->in_event)) {
    *error = "The show is not live";
    return nullptr;
  }
  if (!p->in_event && phase == Phase::Live) p->in_event = true;
  return p;
}

Reply Ping(Backend& b, const json& in) {
  std::string error;
  Player* p = EventPlayer(b, in, &error);
  if (p == nullptr) return Reply::Fail(error);
  Reply r;
  r.changed = true;
  const bool winner = DecideWinner(b, *p);
  r.result = b.PlayerData(*p);
  r.result["ping_rate"] = b.state().show.event_ping_rate;
  r.result["is_winner"] = winner;
  r.result["is_elimiated"] = p->eliminated;
  return r;
}

Reply Died(Backend& b, const json& in) {
  std::string error;
  Player* p = EventPlayer(b, in, &error);
  if (p == nullptr) return Reply::Fail(error);
  if (p->eliminated) return Reply::Fail("The player is already out");
  // -1 is "out of lives"; the count never goes lower, so a late duplicate cannot push it further.
  if (p->lives >= 0) --p->lives;
  Reply r;
  r.changed = true;
  r.result["lives"] = p->lives;
  return r;
}

Reply Results(Backend& b, const json& in) {
  std::string error;
  Player* p = EventPlayer(b, in, &error);
  if (p == nullptr) return Reply::Fail(error);
  const double time = AsDouble(in, "time", 0);
  if (std::isfinite(time) && time > p->time) p->time = time;
  Reply r;
  r.changed = true;
  const bool winner = DecideWinner(b, *p);
  // Out of lives in a live show: a revive may still be bought, once per show.
  const bool buyin = !winner && !p->eliminated && p->lives < 0 && PhaseNow(b) == Phase::Live &&
                     p->buyins_used < kBuyInsPerShow;
  r.result["is_winner"] = winner;
  r.result["buyin_active"] = buyin;
  r.result["lives"] = p->lives;
  r.result["game_time_elapsed"] = GameTimeElapsed(b.state().show, b.Now());
  r.result["time"] = p->time;
  return r;
}

Reply Eliminated(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  b.SyncShow(*p);
  if (!p->winner) {
    p->in_event = true;
    Eliminate(b, *p, AsDouble(in, "time", 0));
  }
  Reply r;
  r.changed = true;
  r.result = b.PlayerData(*p);
  return r;
}

Reply Sync(Backend& b, const json& in) {
  // The client's payload: token, offset (seconds), serverTime and time (texts).
  if (!in.contains("offset") || !in.at("offset").is_number()) return Reply::Fail("The sync needs a numeric offset");
  for (const char* key : {"serverTime", "time"}) {
    if (!in.contains(key) || !in.at(key).is_string()) return Reply::Fail(std::string("The sync needs a text ") + key);
  }
  // A client that is not signed in (the screen guard syncs before the show) has no account to count it on.
  if (AsString(in, "token").empty()) {
    b.Log("[Backend] clock sync without an account, offset " + std::to_string(AsDouble(in, "offset", 0)));
    return Reply{};
  }
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  ++p->syncs;
  p->last_sync_offset = AsDouble(in, "offset", 0);
  p->last_sync_server_time = AsString(in, "serverTime");
  p->last_sync_time = AsString(in, "time");
  b.Log("[Backend] clock sync from " + p->username + " offset " + std::to_string(p->last_sync_offset) +
        " serverTime " + AsString(in, "serverTime") + " time " + AsString(in, "time"));
  Reply r;
  r.changed = true;
  r.result = b.PlayerData(*p);
  return r;
}

}  // namespace

void RegisterEventRoutes(httplib::Server& server, Backend& backend) {
  Backend* b = &backend;
  backend.Post(server, "event/ping", [b](const json& in, const httplib::Request&) { return Ping(*b, in); });
  backend.Post(server, "event/died", [b](const json& in, const httplib::Request&) { return Died(*b, in); });
  backend.Post(server, "event/results", [b](const json& in, const httplib::Request&) { return Results(*b, in); });
  backend.Post(server, "event/eliminated",
               [b](const json& in, const httplib::Request&) { return Eliminated(*b, in); });
  backend.Post(server, "event/sync", [b](const json& in, const httplib::Request&) { return Sync(*b, in); });
}

}  // namespace backend
