// Talking to the stand-in backend from a test the way its routes expect:
// one request as the client sends it, an account made and verified through
// the backend's own routes, and the players in its state.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "engine/base/json.h"
#include "support/loopback_client.h"

namespace test {

// One form POST to "/v1/<path>" with the client's "requestname" and "json"
// fields. Returns the reply's result object ({} when there is none); a
// missing reply or a non-empty "error" fails the test.
inline eng::Json PostToBackend(int port, const std::string& path, const eng::Json& payload) {
  httplib::Client client("127.0.0.1", port);
  GenerousTimeouts(client);
  auto res = client.Post("/v1/" + path, httplib::Params{{"requestname", path}, {"json", payload.dump()}});
  EXPECT_TRUE(res) << path;
  auto envelope = eng::json::TryParseObject(res ? res->body : "");
  EXPECT_TRUE(envelope && (*envelope)["error"] == "") << path << ": " << (res ? res->body : "");
  return eng::json::TryParseObject(envelope ? (*envelope)["result"].get<std::string>() : "")
      .value_or(eng::Json::object());
}

// The backend's whole state, from its admin route ({} without a reply).
inline eng::Json BackendState(int port) {
  httplib::Client client("127.0.0.1", port);
  GenerousTimeouts(client);
  auto res = client.Get("/admin/state");
  return eng::json::TryParseObject(res ? res->body : "").value_or(eng::Json::object());
}

// The stored record of the player named `username`, or {}.
inline eng::Json BackendPlayer(int port, const std::string& username) {
  const eng::Json state = BackendState(port);
  if (!state.contains("players")) return eng::Json::object();
  for (const auto& [key, player] : state["players"].items()) {
    if (player.value("username", "") == username) return player;
  }
  return eng::Json::object();
}

struct VerifiedAccount {
  std::string token;
  std::string authToken;
};

// Creates `username`, asks for a code and verifies it, all through the
// backend's routes. Empty tokens (and a test failure) when a step fails.
inline VerifiedAccount MakeVerifiedAccount(int port, const std::string& username, const std::string& email) {
  VerifiedAccount account;
  const std::string token =
      PostToBackend(port, "player/create", {{"username", username}, {"phone_number", "555"}, {"email", email}})
          .value("token", "");
  EXPECT_FALSE(token.empty()) << "player/create gave no token";
  if (token.empty()) return account;
  PostToBackend(port, "player/code", {{"token", token}, {"username", username}});
  httplib::Client client("127.0.0.1", port);
  GenerousTimeouts(client);
  auto code = client.Get("/admin/last-code?user=" + username);
  const std::string digits =
      eng::json::TryParseObject(code ? code->body : "").value_or(eng::Json::object()).value("code", "");
  EXPECT_EQ(digits.size(), 6u) << "no code issued";
  const std::string auth =
      PostToBackend(port, "player/verify", {{"token", token}, {"verification_code", digits}}).value("auth_token", "");
  EXPECT_FALSE(auth.empty()) << "player/verify gave no auth token";
  if (auth.empty()) return account;
  account.token = token;
  account.authToken = auth;
  return account;
}

}  // namespace test
