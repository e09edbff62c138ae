// Shared plumbing of the stand-in backend: state file, request log, form reading and the reply envelope.
#include "tools/backend/backend.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <iostream>

namespace backend {
namespace {

// Carries each game request from form text to reply. Post registers a route whose wrapper reads
// the form, logs it with credentials masked, parses the payload and runs the handler under mutex_.
// A handler that reports a change has its players re-indexed and sets dirty_ through Save; a
// background thread then copies the state under the same lock and writes the file outside it.
// Flush stops that thread and writes what is left, so it must not be called with the lock held.
// The rest reads JSON leniently, makes random values and builds the player and show data for
// replies.
const char* const kCredentialKeys[] = {"token", "auth_token", "verification_code", "Authorization", "api_token"};

bool IsCredentialKey(const std::string& key) {
  for (const char* k : kCredentialKeys) {
    if (key == k) return true;
  }
  return false;
}

std::string FirstValue(const httplib::Params& form, const std::string& key) {
  auto it = form.find(key);
  return it == form.end() ? std::string() : it->second;
}

}  // namespace

// The client sends urlencoded forms; multipart is accepted too so other tools can talk to us.
httplib::Params ReadForm(const httplib::Request& req) {
  httplib::Params form;
  const std::string type = req.get_header_value("Content-Type");
  if (type.rfind("multipart/form-data", 0) == 0) {
    for (const auto& [name, item] : req.files) form.emplace(name, item.content);
  }
  // The server puts the query's fields and then an url-encoded body's into
  // `params`; a field given twice takes the body's (the later) value.
  for (const auto& [name, value] : req.params) {
    // In a multipart request a part beats a query field of the same name. In other requests the
    // later value replaces the earlier: for a query a=1 and a body a=2, the form ends with a=2
    // alone.
    if (form.count(name) != 0 && type.rfind("multipart/form-data", 0) == 0) continue;
    form.erase(name);
    form.emplace(name, value);
  }
  return form;
}

// Returns a masked copy and leaves j as it is. A credential key hides its whole value, even an
// object; other values are searched at any depth, so {"token": "a", "list": [{"auth_token": "b"}]}
// has both replaced. Keys must match exactly, including case.
json MaskCredentials(const json& j) {
  if (j.is_object()) {
    json out = json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
      out[it.key()] = IsCredentialKey(it.key()) ? json("***") : MaskCredentials(it.value());
    }
    return out;
  }
  if (j.is_array()) {
    json out = json::array();
    for (const auto& v : j) out.push_back(MaskCredentials(v));
    return out;
  }
  return j;
}

int AsInt(const json& obj, const char* key, int fallback) {
  if (!obj.is_object() || !obj.contains(key)) return fallback;
  const json& v = obj.at(key);
  if (v.is_number()) {
    // Out-of-range numbers would be undefined as an int; they count as unusable.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < INT_MIN || d > INT_MAX) return fallback;
    // Cuts towards zero, so 3.9 gives 3 and -3.9 gives -3.
    return static_cast<int>(d);
  }
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_string()) {
    try {
      // Reads the leading number and ignores what follows, so "12abc" gives 12; text without a
      // leading number or beyond the range of int throws and gives the fallback.
      return std::stoi(v.get<std::string>());
    } catch (...) {
      return fallback;
    }
  }
  return fallback;
}

double AsDouble(const json& obj, const char* key, double fallback) {
  if (!obj.is_object() || !obj.contains(key)) return fallback;
  const json& v = obj.at(key);
  double d = fallback;
  if (v.is_number()) {
    d = v.get<double>();
  } else if (v.is_string()) {
    try {
      d = std::stod(v.get<std::string>());
    } catch (...) {
      return fallback;
    }
  }
  // NaN or infinity would be written to the state file as null and make it unreadable.
  return std::isfinite(d) ? d : fallback;
}

// Numbers count as true unless zero. Texts match only true and false, in upper or lower case, so
// the text "1" gives the fallback while the number 1 gives true.
bool AsBool(const json& obj, const char* key, bool fallback) {
  if (!obj.is_object() || !obj.contains(key)) return fallback;
  const json& v = obj.at(key);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true") return true;
    if (s == "false") return false;
  }
  return fallback;
}

std::string AsString(const json& obj, const char* key) {
  if (!obj.is_object() || !obj.contains(key)) return "";
  const json& v = obj.at(key);
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  // Other types come back as their JSON text, so a token sent as the number 7 reads as "7".
  return v.dump();
}

Backend::Backend(std::string state_path, std::string log_path)
    : state_path_(std::move(state_path)), log_path_(std::move(log_path)), rng_(std::random_device{}()) {
  if (!log_path_.empty()) log_file_.open(log_path_, std::ios::app);
  // A fresh state has its show start ten minutes from now; Load replaces this when the file has
  // contents.
  state_.show.start_time = Now() + 600;
  // Started last, when the members it uses are ready; it sleeps until the first Save.
  writer_ = std::thread([this] { WriteLoop(); });
}

Backend::~Backend() { Flush(); }

bool Backend::Load() {
  std::string error;
  // Starts from the present state because LoadState succeeds without touching its output when the
  // file is missing or empty. Loading into a copy also keeps state_ as it was when the file is
  // bad.
  State loaded = state_;
  if (!LoadState(state_path_, &loaded, &error)) {
    Log("[Backend] cannot load state: " + error);
    return false;
  }
  state_ = std::move(loaded);
  return true;
}

void Backend::Save() {
  dirty_ = true;
  wake_writer_.notify_one();
}

void Backend::WritePending(std::unique_lock<std::mutex>& lock) {
  if (!dirty_) return;
  // Cleared before the lock is released: a Save that arrives during the write sets it again, and
  // that change goes out in the next round.
  dirty_ = false;
  // Copied under the lock (without the index), turned into text, written and
  // synced outside it, so requests wait only for the copy.
  State copy;
  copy.show = state_.show;
  copy.players = state_.players;
  copy.battles = state_.battles;
  copy.purchases = state_.purchases;
  copy.promos = state_.promos;
  lock.unlock();
  const std::string text = ToJson(copy).dump(2);
  std::string error;
  if (!WriteStateText(state_path_, text, &error)) Log("[Backend] cannot save state: " + error);
  lock.lock();
}

void Backend::WriteLoop() {
  // 1000 / 4 gives a gap of 250 ms between the first change and its write. Notices from further
  // Saves don't cut it short, since the second wait ends early only for stopping_.
  const auto gap = std::chrono::milliseconds(1000 / kSavesPerSecond);
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    wake_writer_.wait(lock, [this] { return dirty_ || stopping_; });
    if (stopping_) break;
    // Changes arriving in the next moment go out with this one.
    wake_writer_.wait_for(lock, gap, [this] { return stopping_; });
    WritePending(lock);
  }
  WritePending(lock);
}

// Can run twice, as when the server calls it and the destructor follows: the thread is then no
// longer joinable and WritePending returns at once unless something changed in between.
void Backend::Flush() {
  {
    // Set under the lock so the writer can't check its condition, miss the notice and then sleep
    // for good. The block ends before join, because the writer needs the same lock to finish.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_writer_.notify_one();
  if (writer_.joinable()) writer_.join();
  std::unique_lock<std::mutex> lock(mutex_);
  WritePending(lock);
}

void Backend::Log(const std::string& line) {
  // A lock of its own, so a line can be logged with or without the state lock held.
  std::lock_guard<std::mutex> lock(log_mutex_);
  if (log_file_.is_open()) {
    log_file_ << line << '\n';
    log_file_.flush();
  } else {
    std::cerr << line << '\n';
  }
}

int64_t Backend::Now() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t Backend::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// lo must not exceed hi. rng_ has no lock of its own, so calls from request threads rely on the
// state lock that Post holds around a handler.
int Backend::RandomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

double Backend::RandomReal(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

std::string Backend::RandomDigits(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>('0' + RandomInt(0, 9));
  return s;
}

std::string Backend::RandomHex(int count) {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < count; ++i) s += kHex[RandomInt(0, 15)];
  return s;
}

Player* Backend::RequirePlayer(const json& payload, std::string* error) {
  const std::string token = AsString(payload, "token");
  if (token.empty()) {
    *error = "Missing player token";
    return nullptr;
  }
  Player* p = state_.FindByToken(token);
  if (p == nullptr) *error = "Unknown player token";
  return p;
}

void Backend::SyncShow(Player& player) {
  if (player.show_id == state_.show.show_id) return;
  player.show_id = state_.show.show_id;
  player.in_event = false;
  player.eliminated = false;
  player.winner = false;
  player.buyins_used = 0;
  player.rank = -1;
  player.time = 0;
}

int Backend::ActivePlayers() {
  int n = 0;
  for (auto& [token, p] : state_.players) {
    // The show_id test leaves out players whose flags still belong to an earlier show because
    // SyncShow hasn't reset them. With three joined and one eliminated, this gives 2 and
    // TotalPlayers gives 3.
    if (p.show_id == state_.show.show_id && p.in_event && !p.eliminated) ++n;
  }
  return n;
}

int Backend::TotalPlayers() {
  int n = 0;
  for (auto& [token, p] : state_.players) {
    if (p.show_id == state_.show.show_id && p.in_event) ++n;
  }
  return n;
}

json Backend::PlayerData(const Player& player) {
  const int64_t now = Now();
  json j = json::object();
  j["username"] = player.username;
  j["lives"] = player.lives;
  j["cookies"] = player.cookies;
  j["rank"] = player.rank;
  j["time"] = player.time;
  j["promo_code"] = player.promo_code;
  j["state"] = static_cast<int>(CurrentPhase(state_.show, now));
  j["prize"] = state_.show.prize;
  j["active_players"] = std::max(1, ActivePlayers());
  j["total_players"] = TotalPlayers();
  j["game_time_elapsed"] = GameTimeElapsed(state_.show, now);
  j["lock_game_time_elapsed"] = CurrentPhase(state_.show, now) != Phase::Live;
  j["updated_at"] = IsoUtc(now);
  return j;
}

json Backend::FullData(Player* player, bool deliver_flush) {
  const Show& show = state_.show;
  const int64_t now = Now();
  const Phase phase = CurrentPhase(show, now);
  json s = json::object();
  s["lives"] = player ? player->lives : 0;
  s["cookies"] = player ? player->cookies : 0;
  s["prize"] = show.prize;
  s["event_start_time"] = IsoUtc(show.start_time);
  s["event_start_time_override"] = "";
  s["event_rules_override"] = "";
  s["updated_at"] = IsoUtc(now);
  s["state"] = static_cast<int>(phase);
  s["promo_code"] = player ? player->promo_code : std::string("PROMO000");
  s["social"] = json::array({
      {{"enabled", true}, {"social", 0}, {"label", "@tovalin"}, {"link", "https://twitch.example/tovalin"}},
      {{"enabled", true}, {"social", 1}, {"label", "Tovalin"}, {"link", "https://video.example/tovalin"}},
      {{"enabled", false}, {"social", 2}, {"label", "@tovalin"}, {"link", "https://clips.example/tovalin"}},
  });
  // No sponsor items (3, 4) until the client has their templates.
  s["item_list"] = json::array({0, 1, 2, 5, 6});
  s["rotating_message"] = json::array({"The show starts soon", "Keep your finger on the screen"});
  s["hub_message"] = show.hub_message;
  s["game_time_elapsed"] = GameTimeElapsed(show, now);
  s["lock_game_time_elapsed"] = phase != Phase::Live;
  s["active_players"] = std::max(1, ActivePlayers());
  s["time"] = player ? player->time : 0.0;
  s["rank"] = player ? player->rank : -1;
  s["total_players"] = TotalPlayers();
  s["status_ping_rate"] = show.status_ping_rate;
  s["item_spawn_min"] = 2.0;
  s["item_spawn_max"] = 5.0;
  s["PointsForLife"] = show.points_for_life;
  s["WinningCookieAmount"] = show.winning_cookies;
  s["TieCookieAmount"] = show.tie_cookies;
  s["BonusCookieAmount"] = show.bonus_cookies;
  s["LoseCookieAmount"] = show.lose_cookies;
  json auth = {{"sms", show.sms_sign_in}, {"google", show.google_sign_in}, {"apple", show.apple_sign_in}};
  if (show.instant_verify) auth["v"] = true;
  // Sub-texts are localization terms: the client shows them in its language.
  const std::string battle_text = show.battle_mode ? "hub_subtext_battle_open" : "hub_subtext_battle_closed";
  const std::string store_text = show.store_mode ? "hub_subtext_store_open" : "hub_subtext_store_closed";
  s["settings"] = {
      {"auth", auth},
      {"battlemode", {{"enabled", show.battle_mode}, {"sub_text", battle_text}, {"greyed_out", !show.battle_mode}}},
      {"storemode", {{"enabled", show.store_mode}, {"sub_text", store_text}, {"greyed_out", !show.store_mode}}},
      {"event", {{"init_delay", show.init_delay}}},
      // Named after the client's ad-settings fields, which it reads by name.
      {"adconfig",
       {{"AdsEnabled", show.ads_enabled},
        {"BannerContent", "Tovalin test show"},
        {"AdLinkUrl", "https://sponsor.example/"},
        {"AdItemImageUrl", ""},
        {"GameOverVideo", ""},
        {"PreGameVideo", ""}}},
  };
  if (player != nullptr) {
    s["username"] = player->username;
    s["battle_count"] = player->battle_count;
    s["total_play_count"] = player->play_count;
    if (deliver_flush && !player->pending_flush.empty()) {
      // Text that doesn't parse to an object is dropped without an error, yet still cleared below,
      // so it isn't tried again on each request.
      json flush = json::parse(player->pending_flush, nullptr, false);
      if (flush.is_object()) {
        if (!flush.contains("state")) flush["state"] = static_cast<int>(phase);
        s["flush_data"] = flush;
      }
      // This changes the state, so a handler that asks for the flush must set Reply::changed for
      // the clearing to be saved.
      player->pending_flush.clear();
    }
  }
  return s;
}

// The route keeps a copy of the handler and a plain pointer to this Backend, which must outlive
// the server's use of it.
void Backend::Post(httplib::Server& server, const std::string& path, Handler handler) {
  server.Post("/v1/" + path, [this, path, handler](const httplib::Request& req, httplib::Response& res) {
    const httplib::Params form = ReadForm(req);
    const std::string json_text = FirstValue(form, "json");
    // An absent or empty field becomes null and then an empty object below, so a route without
    // parameters works. Bad JSON gives a discarded value, not an exception.
    json payload = json::parse(json_text.empty() ? "null" : json_text, nullptr, false);

    json fields = json::object();
    for (const auto& [name, value] : form) {
      if (name == "json") continue;
      // The client's sample reply carries the player's token.
      fields[name] = name == "placeholder" ? std::string("***") : value;
    }
    std::string line = "[Request] POST " + path + " requestname=" + FirstValue(form, "requestname") + " json=" +
                       (payload.is_discarded() ? std::string("<not JSON>") : MaskCredentials(payload).dump()) +
                       " fields=" + MaskCredentials(fields).dump();
    if (req.has_header("Authorization")) line += " Authorization=***";
    Log(line);

    Reply reply;
    if (payload.is_discarded()) {
      reply = Reply::Fail("The json field is not valid JSON");
    } else {
      if (payload.is_null()) payload = json::object();
      if (!payload.is_object()) {
        reply = Reply::Fail("The json field must hold a JSON object");
      } else {
        // Held through the handler, the re-indexing and Save, so no other request sees a renamed
        // player under an outdated index. Reading the form and the wrapper's own logging stay
        // outside it.
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string auth = req.get_header_value("Authorization");
        const std::string named_token = AsString(payload, "token");
        Player* named = state_.FindByToken(named_token);
        if (!auth.empty() && named != nullptr && named->verified && named->auth_token != auth &&
            path.rfind("player/", 0) != 0) {
          reply = Reply::Fail("Authorization does not match the player");
        } else {
          try {
            reply = handler(payload, req);
          } catch (const std::exception& e) {
            // Fail leaves changed false, so the re-indexing and Save below are skipped.
            reply = Reply::Fail(std::string("Bad request: ") + e.what());
          }
          if (reply.changed) {
            // The named player may have a new name or auth token, and a
            // sign-up names the new account in its reply.
            state_.Reindex(named_token);
            if (reply.result.is_object() && reply.result.contains("token") && reply.result["token"].is_string()) {
              state_.Reindex(reply.result["token"].get<std::string>());
            }
            Save();
          }
        }
      }
    }

    json envelope = json::object();
    envelope["error"] = reply.error;
    // The result is JSON text inside the JSON envelope, so the client has to parse twice:
    // {"lives":3} travels as the string "{\"lives\":3}". On an error it is an empty string.
    envelope["result"] = reply.error.empty() ? reply.result.dump() : std::string();
    Log("[Reply] " + path + " " + (reply.error.empty() ? "ok " + MaskCredentials(reply.result).dump()
                                                          : "error: " + reply.error));
    res.set_content(envelope.dump(), "application/json");
  });
}

}  // namespace backend
