// The stand-in backend's shared plumbing: the guarded state, the request log and the form-POST
// wrapper that every game route goes through. Handlers run on the HTTP server's worker threads;
// the wrapper holds the one state lock for the whole of a handler, so handlers need no locking.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tools/backend/backend_state.h"

namespace backend {

using nlohmann::json;

// What a route handler answers: an error text, or a result object sent as JSON text under "result".
struct Reply {
  std::string error;
  json result = json::object();
  bool changed = false;  // the state must be saved
  static Reply Fail(std::string message) { return Reply{std::move(message), json::object(), false}; }
};

class Backend {
 public:
  Backend(std::string state_path, std::string log_path);
  // Writes a change still waiting (see Save).
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Loads the state file; false with a log line when it is unreadable.
  bool Load();
  // Marks the state changed; call it holding the state lock. A writer thread
  // saves it (atomically, through a temporary file) at most kSavesPerSecond
  // times a second, off the request path; failures are logged and the server
  // goes on from memory.
  void Save();
  // Writes a pending change now and stops the writer; the server calls it
  // when it stops. Call it without holding the state lock.
  void Flush();
  static constexpr int kSavesPerSecond = 4;

  // One log line, to the log file when one was given, else to stderr.
  void Log(const std::string& line);

  // Seconds since the epoch; the show schedule and code lifetimes use it.
  int64_t Now() const;
  int64_t NowMs() const;

  std::mt19937& Rng() { return rng_; }
  int RandomInt(int lo, int hi);            // both ends included
  double RandomReal(double lo, double hi);
  std::string RandomDigits(int count);
  std::string RandomHex(int count);

  State& state() { return state_; }
  std::mutex& mutex() { return mutex_; }

  // Registers a form POST route at "/v1/<path>". The wrapper reads the form (urlencoded or
  // multipart), logs it with credentials masked, parses "json" into an object, checks the
  // Authorization header against the account named by the payload's "token", runs `handler`
  // under the state lock and writes {"error": ..., "result": "<json text>"}. A
  // handler that changed the state has its named player re-indexed.
  using Handler = std::function<Reply(const json& payload, const httplib::Request& req)>;
  void Post(httplib::Server& server, const std::string& path, Handler handler);

  // Looks up the payload's "token"; on failure fills `error` and returns nullptr.
  Player* RequirePlayer(const json& payload, std::string* error);

  // Moves a player into the current show, resetting their show fields when the show changed.
  void SyncShow(Player& player);

  // The player-data keys every account reply carries.
  json PlayerData(const Player& player);
  // Every key the client's player-data store knows: the show, the switches and
  // settings, and the player's own values (defaults without a player). With
  // `deliver_flush`, a pending flush of the player goes out under
  // "flush_data" (carrying the show's "state" unless it names one, since the
  // reply's members arrive sorted by name) and is cleared.
  json FullData(Player* player, bool deliver_flush = false);

  // Counts of players taking part in the current show.
  int ActivePlayers();
  int TotalPlayers();

 private:
  std::string state_path_;
  std::string log_path_;
  std::ofstream log_file_;
  std::mutex log_mutex_;
  std::mutex mutex_;
  std::mt19937 rng_;
  State state_;
  // The writer: `dirty_` and `stopping_` are guarded by mutex_.
  void WriteLoop();
  void WritePending(std::unique_lock<std::mutex>& lock);
  std::condition_variable wake_writer_;
  bool dirty_ = false;
  bool stopping_ = false;
  std::thread writer_;
};

// The fields of a urlencoded or multipart form POST (form fields before query parameters).
httplib::Params ReadForm(const httplib::Request& req);

// Masks the values of credential keys anywhere inside `j`.
json MaskCredentials(const json& j);
// Reads a JSON value as an int/double/bool/string leniently (numbers, numeric texts); `fallback` otherwise.
int AsInt(const json& obj, const char* key, int fallback);
double AsDouble(const json& obj, const char* key, double fallback);
bool AsBool(const json& obj, const char* key, bool fallback);
std::string AsString(const json& obj, const char* key);

void RegisterPlayerRoutes(httplib::Server& server, Backend& backend);
void RegisterEventRoutes(httplib::Server& server, Backend& backend);
void RegisterBattleRoutes(httplib::Server& server, Backend& backend);
void RegisterPurchaseRoutes(httplib::Server& server, Backend& backend);
void RegisterStatusAndAdminRoutes(httplib::Server& server, Backend& backend);
// The translation service's two list requests under "/translations/v2/", answered from the term
// file at `terms_path` (read anew for every request; empty: no file, every request fails).
void RegisterTranslationRoutes(httplib::Server& server, Backend& backend, const std::string& terms_path);

}  // namespace backend
