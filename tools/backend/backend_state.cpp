// Schedule rules and the JSON form of the stand-in backend's state file.
#include "tools/backend/backend_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace backend {

using nlohmann::json;

// Finds players, works out the show's phase and clock from the time, and turns the state to and
// from its file. players is the truth; the username and auth maps only lead to a token and are
// rebuilt or patched by the two Reindex methods, with indexed_ remembering which keys each token
// was filed under. The lookups repair an outdated hit themselves. Loading goes from file text
// through FromJson into a State, saving from ToJson text into WriteStateText.
Player* State::FindByToken(const std::string& token) {
  if (token.empty()) return nullptr;
  auto it = players.find(token);
  return it == players.end() ? nullptr : &it->second;
}

// Uses the keys remembered in indexed_, not the player's present ones, which may already have
// changed. An entry is erased only if it still leads to this token, since a player sharing the
// name may hold it.
void State::Unindex(const std::string& token) {
  auto it = indexed_.find(token);
  if (it == indexed_.end()) return;
  auto drop = [&token](std::unordered_map<std::string, std::string>& index, const std::string& key) {
    auto at = index.find(key);
    if (at != index.end() && at->second == token) index.erase(at);
  };
  drop(by_username_, it->second.username);
  drop(by_auth_, it->second.auth_token);
  indexed_.erase(it);
}

void State::Reindex(const std::string& token) {
  if (!index_built_) return;  // built whole on the next lookup
  Unindex(token);
  auto it = players.find(token);
  if (it == players.end()) return;
  const Player& p = it->second;
  indexed_[token] = IndexedKeys{p.username, p.auth_token};
  // The first player (in token order) keeps a name that two share, as the scan did.
  auto claim = [this, &token](std::unordered_map<std::string, std::string>& index, const std::string& key) {
    if (key.empty()) return;
    auto [at, added] = index.emplace(key, token);
    // With tokens a and b both named Ann, b finds a's entry and leaves it; in the other order a
    // takes the entry over from b. An entry whose player is gone is taken over too.
    if (!added && at->second != token && players.count(at->second) != 0 && at->second < token) return;
    at->second = token;
  };
  claim(by_username_, p.username);
  claim(by_auth_, p.auth_token);
}

void State::Reindex() {
  by_username_.clear();
  by_auth_.clear();
  indexed_.clear();
  for (const auto& [token, p] : players) {
    indexed_[token] = IndexedKeys{p.username, p.auth_token};
    if (!p.username.empty()) by_username_.emplace(p.username, token);
    if (!p.auth_token.empty()) by_auth_.emplace(p.auth_token, token);
  }
  index_built_ = true;
}

// Reindex(token) also adds a new player to indexed_, so a sign-up it has handled leaves the sizes
// equal and causes no full rebuild here.
void State::IndexIfStale() {
  // Players added or removed since the index was built: build it again. Both
  // happen once per account, never on the busy paths.
  if (!index_built_ || indexed_.size() != players.size()) Reindex();
}

Player* State::FindByUsername(const std::string& username) {
  IndexIfStale();
  auto it = by_username_.find(username);
  if (it == by_username_.end()) return nullptr;
  Player* p = FindByToken(it->second);
  if (p != nullptr && p->username == username) return p;
  // A name changed without a Reindex: the slow, sure way.
  Reindex();
  it = by_username_.find(username);
  return it == by_username_.end() ? nullptr : FindByToken(it->second);
}

Player* State::FindByAuth(const std::string& auth_token) {
  if (auth_token.empty()) return nullptr;
  IndexIfStale();
  auto it = by_auth_.find(auth_token);
  if (it == by_auth_.end()) return nullptr;
  Player* p = FindByToken(it->second);
  if (p != nullptr && p->auth_token == auth_token) return p;
  Reindex();
  it = by_auth_.find(auth_token);
  return it == by_auth_.end() ? nullptr : FindByToken(it->second);
}

bool ParsePhase(const std::string& text, Phase* out) {
  // The order must match the values of Phase, since the position is cast to it: both "live" and
  // "2" give Phase::Live.
  static const char* const kNames[] = {"pregame", "lobby", "live", "gameover"};
  for (int i = 0; i < 4; ++i) {
    if (text == kNames[i] || text == std::to_string(i)) {
      *out = static_cast<Phase>(i);
      return true;
    }
  }
  return false;
}

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Pregame: return "pregame";
    case Phase::Lobby: return "lobby";
    case Phase::Live: return "live";
    case Phase::Gameover: return "gameover";
  }
  return "pregame";
}

Phase CurrentPhase(const Show& show, int64_t now) {
  Phase pinned;
  // A pin that ParsePhase can't read is ignored and the schedule decides. Each boundary belongs to
  // the later phase: at start_time itself the show is live.
  if (!show.phase_pin.empty() && ParsePhase(show.phase_pin, &pinned)) return pinned;
  if (now < show.start_time - kLobbyLeadSeconds) return Phase::Pregame;
  if (now < show.start_time) return Phase::Lobby;
  if (now < show.start_time + kLiveSeconds) return Phase::Live;
  return Phase::Gameover;
}

double GameTimeElapsed(const Show& show, int64_t now) {
  int64_t t = now - show.start_time;
  if (t < 0) return 0;
  if (t > kLiveSeconds && show.phase_pin.empty()) return static_cast<double>(kLiveSeconds);
  return static_cast<double>(t);
}

std::string IsoUtc(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // gmtime_r fills the local tm, where gmtime would share one between request threads. Second 0
  // gives 1970-01-01T00:00:00Z.
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

json ToJson(const State& state) {
  json j;
  j["show"] = state.show;
  j["players"] = state.players;
  j["battles"] = state.battles;
  j["purchases"] = state.purchases;
  j["promos"] = state.promos;
  return j;
}

bool FromJson(const json& j, State* out, std::string* error) {
  if (!j.is_object()) {
    *error = "state is not a JSON object";
    return false;
  }
  try {
    // Built apart and moved out at the end, so a bad section leaves the output untouched. An
    // absent section keeps its default value.
    State s;
    if (j.contains("show")) s.show = j.at("show").get<Show>();
    if (j.contains("players")) s.players = j.at("players").get<std::map<std::string, Player>>();
    if (j.contains("battles")) s.battles = j.at("battles").get<std::map<std::string, Battle>>();
    if (j.contains("purchases")) s.purchases = j.at("purchases").get<std::map<std::string, Purchase>>();
    if (j.contains("promos")) s.promos = j.at("promos").get<std::map<std::string, json>>();
    *out = std::move(s);
    return true;
  } catch (const json::exception& e) {
    *error = e.what();
    return false;
  }
}

bool LoadState(const std::string& path, State* out, std::string* error) {
  std::ifstream in(path);
  if (!in) return true;  // a missing file is a fresh start
  std::stringstream buf;
  buf << in.rdbuf();
  if (buf.str().empty()) return true;
  json j = json::parse(buf.str(), nullptr, false);
  if (j.is_discarded()) {
    *error = "state file " + path + " is not valid JSON";
    return false;
  }
  return FromJson(j, out, error);
}

bool SaveState(const std::string& path, const State& state, std::string* error) {
  return WriteStateText(path, ToJson(state).dump(2), error);
}

// The text goes to a temporary file beside the target and is synced before the rename, which
// replaces the target in one step; a reader finds the old state or the new, never half of one.
bool WriteStateText(const std::string& path, const std::string& text, std::string* error) {
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    *error = "cannot write " + tmp;
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part: if 4 of 10 bytes go out, the next call starts at offset 4 with 6
    // left.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      *error = "short write to " + tmp;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    *error = "cannot rename " + tmp + " to " + path;
    return false;
  }
  return true;
}

}  // namespace backend
