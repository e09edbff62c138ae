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

Player* State::FindByToken(const std::string& token) {
  if (token.empty()) return nullptr;
  auto it = players.find(token);
  return it == players.end() ? nullptr : &it->second;
}

Player* State::FindByUsername(const std::string& username) {
  for (auto& [token, p] : players) {
    if (p.username == username) return &p;
  }
  return nullptr;
}

Player* State::FindByAuth(const std::string& auth_token) {
  if (auth_token.empty()) return nullptr;
  for (auto& [token, p] : players) {
    if (p.auth_token == auth_token) return &p;
  }
  return nullptr;
}

bool ParsePhase(const std::string& text, Phase* out) {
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
  const std::string tmp = path + ".tmp";
  const std::string text = ToJson(state).dump(2);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    *error = "cannot write " + tmp;
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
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
