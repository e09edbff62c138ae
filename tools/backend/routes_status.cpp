// The show-status GET the client polls, and the loopback admin routes tests use to steer the backend.
#include <algorithm>
#include <climits>

#include "tools/backend/backend.h"

namespace backend {
namespace {

// An exact text match on the IPv4 loopback address, so a local client connecting over IPv6 is
// refused as well.
bool IsLoopback(const httplib::Request& req) { return req.remote_addr == "127.0.0.1"; }

void SendJson(httplib::Response& res, const json& j, int status = 200) {
  res.status = status;
  res.set_content(j.dump(2), "application/json");
}

// A patch value for an integer member must fit an int; the JSON reader would not check it.
std::string CheckIntegers(const json& current, const json& patch) {
  if (!patch.is_object()) return "patch must be a JSON object";
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    // Only members that currently hold an integer are checked. Unknown keys and other types pass
    // through to the merge and the conversion back to the struct.
    if (!current.contains(it.key()) || !current.at(it.key()).is_number_integer()) continue;
    const json& v = it.value();
    // The type test comes first because get<double> throws on text. It also refuses null, which
    // merge_patch would take as an order to remove the member.
    if (!v.is_number() || v.get<double>() < INT_MIN || v.get<double>() > INT_MAX) {
      return "\"" + it.key() + "\" must be a whole number in range";
    }
  }
  return "";
}

// Applies an admin change to `st`; returns an error text, empty on success.
std::string ApplyAdmin(Backend& b, State& st, const json& body) {
  // Sections run in the order written here, not in the order of the body's keys. An error returns
  // at once with earlier sections already applied to `st`, so the caller must discard it.
  if (!body.is_object()) return "body must be a JSON object";
  if (body.contains("show")) {
    // The round trip through JSON lets a partial patch work: members it does not name keep their
    // current values.
    json show = st.show;
    if (std::string e = CheckIntegers(show, body.at("show")); !e.empty()) return e + " for the show";
    show.merge_patch(body.at("show"));
    st.show = show.get<Show>();
  }
  // Taken after the "show" patch, so a start changed there does not raise show_id by itself;
  // show_in, start_time and new_show do.
  const int64_t old_start = st.show.start_time;
  // Bounded to a few decades so the time arithmetic cannot overflow.
  constexpr double kMaxSeconds = 4e9;
  if (body.contains("show_in")) {
    // Negative values put the start in the past: -600 gives a show that began ten minutes ago.
    const double show_in = std::clamp(AsDouble(body, "show_in", 0), -kMaxSeconds, kMaxSeconds);
    st.show.start_time = b.Now() + static_cast<int64_t>(show_in);
  }
  // Runs after show_in, so when a body has both, the absolute start wins.
  if (body.contains("start_time")) {
    st.show.start_time = static_cast<int64_t>(std::clamp(AsDouble(body, "start_time", 0), 0.0, kMaxSeconds));
  }
  // One request raises the id by at most one, even if it moves the start and also asks for a new
  // show.
  if (st.show.start_time != old_start || AsBool(body, "new_show", false)) ++st.show.show_id;
  if (body.contains("phase")) {
    const std::string text = AsString(body, "phase");
    Phase phase;
    // Both "schedule" and an empty text remove the pin; other text must parse as a phase and is
    // stored under the name PhaseName gives it.
    if (text == "schedule" || text.empty()) {
      st.show.phase_pin.clear();
    } else if (ParsePhase(text, &phase)) {
      st.show.phase_pin = PhaseName(phase);
    } else {
      return "unknown phase " + text;
    }
  }
  if (body.contains("players")) {
    for (auto it = body.at("players").begin(); it != body.at("players").end(); ++it) {
      // Keys may be user names or tokens, and the name is tried first.
      Player* p = st.FindByUsername(it.key());
      if (p == nullptr) p = st.FindByToken(it.key());
      if (p == nullptr) return "unknown player " + it.key();
      json pj = *p;
      if (std::string e = CheckIntegers(pj, it.value()); !e.empty()) return e + " for player " + it.key();
      pj.merge_patch(it.value());
      pj["token"] = p->token;  // the map key; changing it would orphan the entry
      *p = pj.get<Player>();
    }
  }
  if (body.contains("flush")) {
    const json& flush = body.at("flush");
    if (!flush.is_object()) return "flush must map players to flush objects";
    for (auto it = flush.begin(); it != flush.end(); ++it) {
      Player* p = st.FindByUsername(it.key());
      if (p == nullptr) p = st.FindByToken(it.key());
      if (p == nullptr) return "unknown player " + it.key();
      if (!it.value().is_object()) return "the flush for " + it.key() + " must be a JSON object";
      // Kept as text, replacing a flush still waiting. Even an empty object becomes "{}", which is
      // not empty, so Info treats it as pending.
      p->pending_flush = it.value().dump();
    }
  }
  if (body.contains("battles")) {
    const json& battles = body.at("battles");
    if (!battles.is_object()) return "battles must map battle session ids to fields";
    for (auto it = battles.begin(); it != battles.end(); ++it) {
      auto found = st.battles.find(it.key());
      if (found == st.battles.end()) return "unknown battle " + it.key();
      // A copy, because "seconds_in" is an instruction rather than a battle field and is removed
      // before the merge.
      json patch = it.value();
      if (!patch.is_object()) return "the fields of battle " + it.key() + " must be a JSON object";
      Battle& battle = found->second;
      // "seconds_in" moves the join back, so a test can reach the end of a
      // battle's 300 s without waiting for them.
      if (patch.contains("seconds_in")) {
        const double seconds = std::clamp(AsDouble(patch, "seconds_in", 0), 0.0, kMaxSeconds);
        // With seconds_in at 290, the join lies 290000 ms back and 10 s of the 300 remain.
        battle.joined_at_ms = b.NowMs() - static_cast<int64_t>(seconds * 1000);
        patch.erase("seconds_in");
      }
      // Built only after the join time was moved; an earlier snapshot would write the old time
      // back when the battle is replaced below.
      json bj = battle;
      if (std::string e = CheckIntegers(bj, patch); !e.empty()) return e + " for battle " + it.key();
      bj.merge_patch(patch);
      bj["id"] = battle.id;  // the map key
      // The token ties the battle to its player, and Delete uses it to find the battles to remove,
      // so a patch cannot change it.
      bj["token"] = battle.token;
      battle = bj.get<Battle>();
    }
  }
  if (body.contains("promos")) {
    // Each promo is replaced whole, not merged. Promo looks codes up in upper case, so a key must
    // be in upper case to be found.
    for (auto it = body.at("promos").begin(); it != body.at("promos").end(); ++it) st.promos[it.key()] = it.value();
  }
  return "";
}

}  // namespace

// These handlers sit directly on the server, so each one locks the backend's mutex itself before
// touching the state.
void RegisterStatusAndAdminRoutes(httplib::Server& server, Backend& backend) {
  Backend* b = &backend;
  server.Get("/v1/status-v3", [b](const httplib::Request& req, httplib::Response& res) {
    // Records only that the header was present, never its value.
    b->Log(std::string("[Request] GET status-v3") + (req.has_header("Authorization") ? " Authorization=***" : ""));
    std::lock_guard<std::mutex> lock(b->mutex());
    // A signed-in client gets its own values with the show's.
    SendJson(res, b->FullData(b->state().FindByAuth(req.get_header_value("Authorization"))));
  });

  server.Get("/admin/state", [b](const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req)) return SendJson(res, {{"error", "loopback only"}}, 403);
    std::lock_guard<std::mutex> lock(b->mutex());
    json j = ToJson(b->state());
    // Worked out for this reply from the show and the current time, then added beside the stored
    // state.
    j["phase"] = PhaseName(CurrentPhase(b->state().show, b->Now()));
    SendJson(res, j);
  });

  server.Post("/admin/state", [b](const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req)) return SendJson(res, {{"error", "loopback only"}}, 403);
    // With exceptions turned off, bad JSON gives a discarded value, which is logged as such and
    // answered with 400 below.
    json body = json::parse(req.body, nullptr, false);
    b->Log("[Admin] POST state " + (body.is_discarded() ? std::string("<not JSON>") : MaskCredentials(body).dump()));
    std::lock_guard<std::mutex> lock(b->mutex());
    std::string error;
    // Converting a patched object back to its struct can throw on a wrong type; that becomes a 400
    // and the live state stays as it was.
    try {
      // Applied to a copy so a rejected change leaves nothing half done.
      State copy = b->state();
      error = body.is_discarded() ? "body is not JSON" : ApplyAdmin(*b, copy, body);
      if (error.empty()) b->state() = std::move(copy);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!error.empty()) return SendJson(res, {{"error", error}}, 400);
    // A player patch may have changed a user name or auth token, so the state is reindexed before
    // it is saved and the lock is released.
    b->state().Reindex();
    b->Save();
    json j = ToJson(b->state());
    j["phase"] = PhaseName(CurrentPhase(b->state().show, b->Now()));
    SendJson(res, j);
  });

  server.Get("/admin/last-code", [b](const httplib::Request& req, httplib::Response& res) {
    if (!IsLoopback(req)) return SendJson(res, {{"error", "loopback only"}}, 403);
    const std::string user = req.get_param_value("user");
    std::lock_guard<std::mutex> lock(b->mutex());
    const Player* p = b->state().FindByUsername(user);
    // An unknown user and a user with no code waiting get the same 404. A code already used for
    // Verify is gone, so it ends here too.
    if (p == nullptr || p->code.empty()) return SendJson(res, {{"error", "no code for " + user}}, 404);
    SendJson(res, {{"user", user}, {"code", p->code}});
  });
}

}  // namespace backend
