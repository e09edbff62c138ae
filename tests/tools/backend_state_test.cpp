// The stand-in backend's player index: lookups by user name and auth token
// stay right through sign-ups, removals, renames and new auth tokens.
#include <gtest/gtest.h>

#include "tools/backend/backend_state.h"

namespace backend {
namespace {

Player Make(const std::string& token, const std::string& name, const std::string& auth) {
  Player p;
  p.token = token;
  p.username = name;
  p.auth_token = auth;
  return p;
}

TEST(BackendStateIndexTest, FollowsEveryKindOfChange) {
  State s;
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    s.players.emplace("t" + n, Make("t" + n, "user" + n, "a" + n));
  }
  ASSERT_NE(s.FindByUsername("user42"), nullptr);
  EXPECT_EQ(s.FindByUsername("user42")->token, "t42");
  EXPECT_EQ(s.FindByAuth("a7")->token, "t7");
  EXPECT_EQ(s.FindByUsername("nobody"), nullptr);
  EXPECT_EQ(s.FindByAuth(""), nullptr);

  // A sign-up and a removal, with no call to the index.
  s.players.emplace("t100", Make("t100", "fresh", ""));
  EXPECT_EQ(s.FindByUsername("fresh")->token, "t100");
  s.players.erase("t3");
  EXPECT_EQ(s.FindByUsername("user3"), nullptr);
  EXPECT_EQ(s.FindByAuth("a3"), nullptr);

  // A verified account gets its auth token; the wrapper re-indexes the player.
  s.players.at("t100").auth_token = "a100";
  s.Reindex("t100");
  EXPECT_EQ(s.FindByAuth("a100")->token, "t100");

  // A rename that forgot the index: the stale entry is not trusted.
  s.players.at("t5").username = "renamed";
  EXPECT_EQ(s.FindByUsername("user5"), nullptr);
  EXPECT_EQ(s.FindByUsername("renamed")->token, "t5");

  // Every player still found by both keys.
  for (const auto& [token, p] : s.players) {
    EXPECT_EQ(s.FindByUsername(p.username), &s.players.at(token)) << p.username;
    if (!p.auth_token.empty()) {
      EXPECT_EQ(s.FindByAuth(p.auth_token), &s.players.at(token)) << p.auth_token;
    }
  }
}

TEST(BackendStateIndexTest, ACopiedStateFindsItsOwnPlayers) {
  State s;
  s.players.emplace("t1", Make("t1", "ann", "a1"));
  ASSERT_NE(s.FindByUsername("ann"), nullptr);
  State copy = s;
  copy.players.at("t1").username = "bea";
  copy.Reindex();
  EXPECT_EQ(copy.FindByUsername("bea"), &copy.players.at("t1"));
  EXPECT_EQ(copy.FindByUsername("ann"), nullptr);
  EXPECT_EQ(s.FindByUsername("ann"), &s.players.at("t1"));
}

}  // namespace
}  // namespace backend
