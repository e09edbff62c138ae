// Account routes of the stand-in backend: sign-up, verification codes, player data, promo codes, deletion.
#include <cctype>

#include "tools/backend/backend.h"

namespace backend {
namespace {

// Paid to both sides of a referral in Promo: the player who enters the code and the player who
// owns it.
constexpr int kReferralCookies = 100;

// Empty text counts as blank too, since the loop finds nothing to object to. The cast matters for
// UTF-8 names: isspace is undefined for negative char values.
bool IsBlank(const std::string& s) {
  for (char c : s) {
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Verified data the client stores: credentials plus the shared player keys.
json VerifiedReply(Backend& b, Player& p) {
  json r = b.PlayerData(p);
  r["token"] = p.token;
  r["auth_token"] = p.auth_token;
  // Read before the flag is set on the next line, so a player who has not seen the rules gets true
  // once and false in later replies.
  r["show_rules"] = !p.rules_shown;
  p.rules_shown = true;
  return r;
}

// Keeps an auth_token the account already has, so signing in on a second device does not
// invalidate the first. Clearing the code makes it single use.
void MarkVerified(Backend& b, Player& p) {
  p.verified = true;
  if (p.auth_token.empty()) p.auth_token = b.RandomHex(40);
  p.code.clear();
}

Reply Create(Backend& b, const json& in) {
  const std::string username = AsString(in, "username");
  const std::string phone = AsString(in, "phone_number");
  const std::string email = AsString(in, "email");
  if (IsBlank(username)) return Reply::Fail("A user name is required");
  if (IsBlank(phone)) return Reply::Fail("A phone number is required");
  if (IsBlank(email) || email.find('@') == std::string::npos) return Reply::Fail("A valid e-mail is required");

  Player* p = b.state().FindByUsername(username);
  // The name alone does not open an existing account: phone and e-mail must both match exactly,
  // otherwise the name counts as taken.
  if (p != nullptr && (p->phone_number != phone || p->email != email)) {
    return Reply::Fail("That user name is taken");
  }
  if (p == nullptr) {
    Player fresh;
    fresh.token = b.RandomHex(32);
    fresh.username = username;
    fresh.phone_number = phone;
    fresh.email = email;
    // The prefix is in upper case because Promo upper-cases what the player types before
    // comparing.
    fresh.promo_code = "TOVA" + b.RandomDigits(5);
    // Points at the copy stored in the map, not at the local one, so MarkVerified below changes
    // the saved account.
    p = &b.state().players.emplace(fresh.token, fresh).first->second;
  }
  // The same name, phone and e-mail again is a sign-in on a new device: same account, new code.
  Reply r;
  r.changed = true;
  r.result["username"] = p->username;
  r.result["token"] = p->token;
  // Without instant_verify the client gets only the name and token, and must go through Code and
  // Verify to obtain its auth_token. With it, the verified data replaces the two values set above.
  if (b.state().show.instant_verify) {
    MarkVerified(b, *p);
    r.result = VerifiedReply(b, *p);
  }
  return r;
}

// A new request overwrites the previous code and restarts its lifetime, so only the latest code
// can be verified.
Reply Code(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  const std::string username = AsString(in, "username");
  // The name is an optional cross-check; the player has already been found by RequirePlayer.
  if (!username.empty() && username != p->username) return Reply::Fail("The user name does not match the account");
  p->code = b.RandomDigits(6);
  p->code_issued_at = b.Now();
  // The reply names the phone number but not the code. Testers read the code here or through
  // /admin/last-code.
  b.Log("verification code for " + p->username + ": " + p->code);
  Reply r;
  r.changed = true;
  r.result["result"] = "A verification code was sent to " + p->phone_number;
  return r;
}

Reply Verify(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  const std::string code = AsString(in, "verification_code");
  // Must come before the comparison: once a code is used the stored one is empty, and a request
  // without a code would otherwise match it.
  if (p->code.empty()) return Reply::Fail("No verification code was requested");
  if (b.Now() - p->code_issued_at > kCodeLifetimeSeconds) return Reply::Fail("The verification code has expired");
  if (code != p->code) return Reply::Fail("Invalid verification code");
  MarkVerified(b, *p);
  // The auth_token and the show sync both have to be in place before VerifiedReply builds its data
  // from the player.
  b.SyncShow(*p);
  Reply r;
  r.changed = true;
  r.result = VerifiedReply(b, *p);
  return r;
}

Reply Info(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  b.SyncShow(*p);
  Reply r;
  // Taken before FullData is called, so it reflects whether a flush was waiting when the request
  // arrived.
  r.changed = !p->pending_flush.empty();
  r.result = b.FullData(p, true);
  r.result["token"] = p->token;
  // An account that never finished verifying has no sign-in to keep: the client drops its saved one.
  r.result["auth_token"] = p->verified ? p->auth_token : std::string();
  return r;
}

Reply Promo(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  std::string code = AsString(in, "promo_code");
  for (auto& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (code.empty()) return Reply::Fail("Invalid Promo Code");
  // The list holds upper-case codes, so retyping a used code in another case is still caught.
  for (const auto& used : p->promos_used) {
    if (used == code) return Reply::Fail("Promo Code already used");
  }
  auto& promos = b.state().promos;
  // Configured promos come before referral codes, and one that lacks "cookies" or "lives" adds 0
  // for it.
  if (auto it = promos.find(code); it != promos.end()) {
    p->cookies += AsInt(it->second, "cookies", 0);
    p->lives += AsInt(it->second, "lives", 0);
  } else {
    Player* owner = nullptr;
    for (auto& [token, other] : b.state().players) {
      if (other.promo_code == code) owner = &other;
    }
    if (owner == nullptr) return Reply::Fail("Invalid Promo Code");
    if (owner == p) return Reply::Fail("You cannot use your own Promo Code");
    p->cookies += kReferralCookies;
    owner->cookies += kReferralCookies;
  }
  // Reached only after a successful grant, so a refused code is not marked as used and may be
  // tried again.
  p->promos_used.push_back(code);
  Reply r;
  r.changed = true;
  r.result["lives"] = p->lives;
  r.result["cookies"] = p->cookies;
  return r;
}

Reply Delete(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  // A copy, because erasing the player destroys the object p points to, while the battle loop
  // still needs the token.
  const std::string token = p->token;
  b.Log("[Backend] deleted account " + p->username);
  b.state().players.erase(token);
  for (auto it = b.state().battles.begin(); it != b.state().battles.end();) {
    // Erasing invalidates the iterator, so the loop takes the next one from erase and has no
    // increment of its own.
    it = it->second.token == token ? b.state().battles.erase(it) : std::next(it);
  }
  Reply r;
  r.changed = true;
  r.result["auth_token"] = "";
  return r;
}

}  // namespace

// The handlers keep a pointer to the backend, so it must outlive the server's use of these routes.
void RegisterPlayerRoutes(httplib::Server& server, Backend& backend) {
  Backend* b = &backend;
  backend.Post(server, "player/create", [b](const json& in, const httplib::Request&) { return Create(*b, in); });
  backend.Post(server, "player/code", [b](const json& in, const httplib::Request&) { return Code(*b, in); });
  backend.Post(server, "player/verify", [b](const json& in, const httplib::Request&) { return Verify(*b, in); });
  backend.Post(server, "player", [b](const json& in, const httplib::Request&) { return Info(*b, in); });
  backend.Post(server, "player/promo", [b](const json& in, const httplib::Request&) { return Promo(*b, in); });
  backend.Post(server, "player/delete", [b](const json& in, const httplib::Request&) { return Delete(*b, in); });
}

}  // namespace backend
