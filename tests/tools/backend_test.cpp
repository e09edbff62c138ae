// Drives the real stand-in backend binary over loopback the way the game client talks to it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include "support/loopback_client.h"
#include "support/backend_process.h"
#include "support/wait.h"
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using test::BackendProcess;

using nlohmann::json;
namespace fs = std::filesystem;

// An ended process that nobody has reaped yet still answers kill(pid, 0).
bool IsZombie(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The state letter comes two characters after the parenthesis that closes the command name. The
  // name may hold parentheses itself, so the search runs from the end: in "812 (a) b) Z 1" the
  // last ")" leads to "Z". When the file cannot be opened the text is empty and the answer is
  // false.
  const size_t close_paren = text.rfind(')');
  return close_paren != std::string::npos && close_paren + 2 < text.size() && text[close_paren + 2] == 'Z';
}

// Gives each test its own temporary directory and a backend process working in it. A test calls
// Start, or sets server_ and client_ itself, before it uses Post, Ok, Admin or SignUp, since
// client_ is null until then.
class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tovalin-backend-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    state_ = (dir_ / "state.json").string();
  }
  void TearDown() override {
    // The backend is let go before its directory is removed, because its state file and log lie in
    // there.
    server_.reset();
    fs::remove_all(dir_);
  }

  void Start(const std::string& phase) {
    // The old backend has to go first: make_unique would build the new one before the assignment
    // destroyed the old, and two processes would then share one state file.
    server_.reset();
    // Port 0 leaves the choice of a free port to the system, and port() tells which one it became.
    // The state path stays the same for the whole test, so a second Start picks up what the first
    // backend saved.
    server_ = std::make_unique<BackendProcess>(std::vector<std::string>{
        "--port", "0", "--state", state_, "--phase", phase, "--log", (dir_ / "backend.log").string()});
    ASSERT_GT(server_->port(), 0) << "no port line from the backend";
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    test::GenerousTimeouts(*client_);
  }

  // A form POST as the game sends it; returns the envelope.
  json Post(const std::string& path, const std::string& requestname, const json& payload) {
    // The payload travels as JSON text inside one form field, next to fields that describe the
    // device and are the same for every call. The envelope that comes back holds "error" and
    // "result".
    httplib::Params form{{"requestname", requestname},
                         {"json", payload.dump()},
                         {"version", "2.0.0"},
                         {"operatingSystem", "Linux"},
                         {"deviceType", "Desktop"},
                         {"deviceModel", "test"},
                         {"deviceUniqueIdentifier", "id"},
                         {"deviceName", "test"},
                         {"processorType", "x86"},
                         {"systemMemorySize", "1024"},
                         {"easterEgg", "abcdefghijklmnopqrstuvwxyz"}};
    auto res = client_->Post(("/v1/" + path).c_str(), form);
    // A request that got no reply is turned into an envelope with an error of its own, so Ok
    // reports it like a refusal instead of reading a null response.
    if (!res) return {{"error", "transport"}};
    // With exceptions switched off, a body that is not JSON yields a discarded value instead of
    // throwing out of the test.
    return json::parse(res->body, nullptr, false);
  }

  // The unwrapped result of a successful POST; fails the test on an error reply.
  json Ok(const std::string& path, const json& payload) {
    json envelope = Post(path, path, payload);
    // A missing "error" field reads as "?" and fails as well; only an empty string counts as
    // success. EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_EQ(envelope.value("error", "?"), "") << path;
    // "result" is JSON encoded as a string, so it takes a second parse. When the field is missing,
    // the default text "null" parses to a null value.
    return json::parse(envelope.value("result", "null"), nullptr, false);
  }

  // The admin route takes a bare JSON body, not the game's form, and its reply has no "result" to
  // unwrap. A null value means that no reply came.
  json Admin(const json& body) {
    auto res = client_->Post("/admin/state", body.dump(), "application/json");
    return res ? json::parse(res->body, nullptr, false) : json();
  }

  // Creates and verifies an account; returns its player token.
  std::string SignUp(const std::string& name) {
    // The order matters: create hands out the token, the code request makes the backend issue a
    // code, the admin route reveals that code in place of a phone message, and verify uses it up.
    // Each Ok fails the test if its step is refused.
    json created = Ok("player/create", {{"username", name}, {"phone_number", "5550100"}, {"email", name + "@x.io"}});
    const std::string token = created.value("token", "");
    Ok("player/code", {{"token", token}, {"username", name}, {"phone_number", "5550100"}, {"email", name + "@x.io"}});
    // The name goes into the query string unescaped, so test names must be made of plain URL
    // characters.
    auto res = client_->Get(("/admin/last-code?user=" + name).c_str());
    const std::string code = res ? json::parse(res->body).value("code", "") : "";
    Ok("player/verify", {{"token", token}, {"username", name}, {"verification_code", code}});
    return token;
  }

  fs::path dir_;
  // The file outlives a single backend process, which is what lets the restart tests stop one and
  // have the next read the same players.
  std::string state_;
  std::unique_ptr<BackendProcess> server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(BackendTest, StatusReportsPinnedLivePhaseAndSettings) {
  Start("live");
  auto res = client_->Get("/v1/status-v3");
  ASSERT_TRUE(res);
  json s = json::parse(res->body);
  // 2 goes with the "live" phase; a player verified in the pregame phase gets 0.
  EXPECT_EQ(s["state"], 2);
  EXPECT_FALSE(s["lock_game_time_elapsed"].get<bool>());
  EXPECT_TRUE(s["event_start_time"].is_string());
  EXPECT_GT(s["status_ping_rate"].get<double>(), 0);
  EXPECT_TRUE(s["settings"]["battlemode"].contains("enabled"));
  EXPECT_TRUE(s["settings"]["storemode"].contains("greyed_out"));
  EXPECT_TRUE(s["settings"]["event"].contains("init_delay"));
  EXPECT_TRUE(s["settings"]["auth"]["sms"].get<bool>());
}

// Follows one account through sign-up and checks the auth token at each stage: no such field after
// create, an empty one after a wrong code, and a filled one after the right code.
TEST_F(BackendTest, CreateCodeVerifyIssuesAuthTokenOnlyForTheRightCode) {
  Start("pregame");
  json created = Ok("player/create", {{"username", "amy"}, {"phone_number", "555"}, {"email", "amy@x.io"}});
  const std::string token = created.value("token", "");
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(created["username"], "amy");
  EXPECT_FALSE(created.contains("auth_token"));

  Ok("player/code", {{"token", token}, {"username", "amy"}, {"phone_number", "555"}, {"email", "amy@x.io"}});
  auto res = client_->Get("/admin/last-code?user=amy");
  ASSERT_TRUE(res);
  const std::string code = json::parse(res->body).value("code", "");
  ASSERT_EQ(code.size(), 6u);

  // The real code could itself be "000000", and then the wrong one has to be something else:
  // "000000" gives "111111", while "123456" gives "000000".
  const std::string wrong = code == "000000" ? "111111" : "000000";
  EXPECT_EQ(Post("player/verify", "SubmitVerificationCode", {{"token", token}, {"verification_code", wrong}})["error"],
            "Invalid verification code");
  // The unverified account has no sign-in to keep.
  EXPECT_EQ(Ok("player", {{"token", token}})["auth_token"], "");

  json verified = Ok("player/verify", {{"token", token}, {"username", "amy"}, {"verification_code", code}});
  const std::string auth = verified.value("auth_token", "");
  EXPECT_FALSE(auth.empty());
  EXPECT_EQ(verified["token"], token);
  EXPECT_TRUE(verified["show_rules"].get<bool>());
  EXPECT_EQ(verified["lives"], 3);
  EXPECT_EQ(verified["state"], 0);
  // Asking for the player again returns the same auth token that verify issued, not a new one.
  EXPECT_EQ(Ok("player", {{"token", token}, {"verification_code", code}})["auth_token"], auth);

  // The code is used up; the log shows it once, and nowhere a token.
  EXPECT_NE(Post("player/verify", "SubmitVerificationCode", {{"token", token}, {"verification_code", code}})["error"],
            "");
  // The log is read while the backend is still running, so its lines must have reached the file by
  // the time the replies came back.
  std::ifstream log(dir_ / "backend.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("verification code for amy: " + code), std::string::npos);
  EXPECT_EQ(text.find(token), std::string::npos);
  EXPECT_EQ(text.find(auth), std::string::npos);
}

// The client's sample reply ("placeholder") carries the player's token; the
// request log shows that the field came, not what it held.
TEST_F(BackendTest, TheSampleReplyFieldIsMaskedInTheLog) {
  Start("pregame");
  const std::string token = SignUp("pia");
  // The form is built by hand because Post has no way to add the "placeholder" field. The token
  // sits in both JSON fields, so the check for it below covers the two of them.
  httplib::Params form{{"requestname", "PurchaseWithCookies"},
                       {"json", json{{"token", token}}.dump()},
                       {"placeholder", json{{"token", token}, {"lives", 4}}.dump()}};
  // Only the arrival of a reply matters here. A new player has too few cookies, so the purchase
  // itself is refused, but the request is logged all the same.
  ASSERT_TRUE(client_->Post("/v1/purchase/cookie", form));
  std::ifstream log(dir_ / "backend.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"placeholder\":\"***\""), std::string::npos) << text;
  EXPECT_EQ(text.find(token), std::string::npos);
}

TEST_F(BackendTest, UnknownTokenIsAnErrorOnEveryTokenRoute) {
  Start("live");
  struct Case {
    const char* path;
    json payload;
  };
  // Several payloads hold the token alone, without the other fields their route takes. The reply
  // must still be about the token, so an unknown player is noticed before a missing field is.
  const Case kCases[] = {
      {"player", {{"token", "nope"}}},
      {"player/code", {{"token", "nope"}}},
      {"player/promo", {{"token", "nope"}, {"promo_code", "X"}}},
      {"event/ping", {{"token", "nope"}, {"event_sessionId", "MainEvent"}}},
      {"event/died", {{"token", "nope"}, {"event_sessionId", "MainEvent"}}},
      {"event/results", {{"token", "nope"}, {"event_sessionId", "MainEvent"}, {"time", 1.0}}},
      {"battle/join", {{"token", "nope"}, {"username", "x"}, {"cookies", 0}}},
      {"purchase/cookie", {{"token", "nope"}}},
      {"purchase/item", {{"token", "nope"}, {"sku", "kesk2_live_1"}}},
      {"player/delete", {{"token", "nope"}}},
  };
  for (const Case& c : kCases) {
    json reply = Post(c.path, c.path, c.payload);
    EXPECT_EQ(reply["error"], "Unknown player token") << c.path;
    // A refusal still carries "result", as an empty string and not as null or a missing field.
    EXPECT_EQ(reply["result"], "") << c.path;
  }
}

TEST_F(BackendTest, DiedTakesOneLifeDownToOutAndThenOffersTheBuyIn) {
  Start("live");
  const std::string token = SignUp("bea");
  const json event = {{"token", token}, {"event_sessionId", "MainEvent"}};
  // A new player has 3 lives, so four deaths give 2, 1, 0 and -1. Zero is still in the game, -1 is
  // out, and the fifth death shows that the count stops there.
  const int kExpected[] = {2, 1, 0, -1, -1};
  for (int lives : kExpected) EXPECT_EQ(Ok("event/died", event)["lives"], lives);

  json results = Ok("event/results", {{"token", token}, {"event_sessionId", "MainEvent"}, {"time", 42.5}});
  EXPECT_FALSE(results["is_winner"].get<bool>());
  EXPECT_TRUE(results["buyin_active"].get<bool>());

  // Asking for results did not end the player's show; this call does, and the ping then reports
  // it. The key "is_elimiated" is spelled that way in the reply and has to match.
  Ok("event/eliminated", {{"token", token}, {"event_sessionId", "MainEvent"}, {"time", 42.5}});
  json ping = Ok("event/ping", event);
  EXPECT_TRUE(ping["is_elimiated"].get<bool>());
  EXPECT_FALSE(ping["is_winner"].get<bool>());
  // The same request was answered above with -1 lives, so it is the elimination that refuses it
  // now, not the number of lives.
  EXPECT_NE(Post("event/died", "MainEventPlayerDied", event)["error"], "");
}

TEST_F(BackendTest, DiedIsRefusedOutsideTheLiveShow) {
  Start("pregame");
  const std::string token = SignUp("cal");
  EXPECT_EQ(Post("event/died", "MainEventPlayerDied", {{"token", token}, {"event_sessionId", "MainEvent"}})["error"],
            "The show is not live");
  // The refused death must not have cost a life.
  EXPECT_EQ(Ok("player", {{"token", token}})["lives"], 3);
}

TEST_F(BackendTest, RepeatedTransactionIsAnsweredButGrantedOnce) {
  Start("pregame");
  const std::string token = SignUp("dan");
  // The transaction and the product each appear twice: in the outer receipt and again in the
  // store's own receipt, which is JSON text nested as a string. Both copies come from the same
  // arguments, so they agree.
  auto purchase = [&](const std::string& tx, const std::string& sku) {
    return json{{"token", token},
                {"receipt",
                 {{"definition", {{"id", sku}, {"storeSpecificId", sku}, {"type", 0}}},
                  {"transactionID", tx},
                  {"hasReceipt", true},
                  {"receipt", json{{"Store", "DesktopStore"}, {"TransactionID", tx}, {"ProductID", sku}}.dump()}}},
                {"sku", sku}};
  };
  // The 3 starting lives plus 2 for this product make 5. Sending T-1 again still succeeds but
  // leaves 5, and T-2 with the one-life product makes 6.
  EXPECT_EQ(Ok("purchase/item", purchase("T-1", "kesk2_live_2"))["lives"], 5);
  EXPECT_EQ(Ok("purchase/item", purchase("T-1", "kesk2_live_2"))["lives"], 5);
  EXPECT_EQ(Ok("purchase/item", purchase("T-2", "kesk2_live_1"))["lives"], 6);

  // The two refusals use transaction numbers not seen before, so neither can be taken for a
  // repeat: T-3 lacks the store's own receipt and T-4 names an unknown product. The count stays at
  // 6.
  json no_receipt = purchase("T-3", "kesk2_live_1");
  no_receipt["receipt"].erase("receipt");
  EXPECT_NE(Post("purchase/item", "PurchasedItem", no_receipt)["error"], "");
  EXPECT_NE(Post("purchase/item", "PurchasedItem", purchase("T-4", "kesk2_gold"))["error"], "");
  EXPECT_EQ(Ok("player", {{"token", token}})["lives"], 6);
}

TEST_F(BackendTest, TheStoreReceiptMustNameTheTransactionAndTheProduct) {
  Start("pregame");
  const std::string token = SignUp("eve");
  struct Case {
    const char* name;
    std::string storeReceipt;
    const char* error;
  };
  const Case cases[] = {
      {"not a receipt", "store-receipt-text", "The store receipt cannot be read"},
      {"no store", json{{"TransactionID", "T-1"}, {"ProductID", "kesk2_live_1"}}.dump(),
       "The store receipt cannot be read"},
      {"another transaction", json{{"Store", "DesktopStore"}, {"TransactionID", "T-0"}, {"ProductID", "kesk2_live_1"}}.dump(),
       "The store receipt is for another transaction"},
      {"another product", json{{"Store", "DesktopStore"}, {"TransactionID", "T-1"}, {"ProductID", "kesk2_live_3"}}.dump(),
       "The store receipt is for another product"},
  };
  // Each case sends T-1 for kesk2_live_1 in the outer receipt and varies only the store's text.
  // Since T-1 comes back with a fresh error each time, a refused transaction is not remembered as
  // a granted one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json in = {{"token", token},
               {"receipt", {{"transactionID", "T-1"}, {"hasReceipt", true}, {"receipt", c.storeReceipt}}},
               {"sku", "kesk2_live_1"}};
    EXPECT_EQ(Post("purchase/item", "PurchasedItem", in)["error"], c.error);
  }
  EXPECT_EQ(Ok("player", {{"token", token}})["lives"], 3) << "nothing credited";
}

TEST_F(BackendTest, CookiePurchaseSpendsCookiesAndRefusesWithoutEnough) {
  Start("pregame");
  const std::string token = SignUp("eve");
  EXPECT_EQ(Post("purchase/cookie", "PurchaseWithCookies", {{"token", token}})["error"], "Not enough cookies");
  // With 350 cookies one purchase leaves 50, so a life costs 300, and the 3 starting lives become
  // 4.
  Admin({{"players", {{"eve", {{"cookies", 350}}}}}});
  json bought = Ok("purchase/cookie", {{"token", token}});
  EXPECT_EQ(bought["cookies"], 50);
  EXPECT_EQ(bought["lives"], 4);
}

TEST_F(BackendTest, BattleRelaysOpponentSamplesAndPaysTheResultOnce) {
  Start("pregame");
  const std::string token = SignUp("fay");
  Admin({{"show", {{"battle_mode", false}}}});
  EXPECT_EQ(Post("battle/join", "battle/join", {{"token", token}, {"username", "fay"}, {"cookies", 0}})
                .value("error", ""),
            "Battle mode is switched off");
  Admin({{"show", {{"battle_mode", true}}}});
  json joined = Ok("battle/join", {{"token", token}, {"username", "fay"}, {"cookies", 0}});
  const std::string session = joined.value("battle_sessionId", "");
  ASSERT_EQ(session.size(), 7u);
  EXPECT_TRUE(joined.contains("oppenent_username"));

  // Positions travel as JSON text inside a string field in both directions, so the opponent's
  // samples need a parse of their own after Ok has unwrapped the reply.
  json ping = Ok("battle/ping", {{"token", token}, {"battle_sessionId", session},
                                 {"position", R"([{"s":1,"t":0.25,"x":0,"y":0}])"}});
  json samples = json::parse(ping.value("position", ""));
  ASSERT_TRUE(samples.is_array());
  ASSERT_FALSE(samples.empty());
  for (const auto& s : samples) {
    EXPECT_GE(s["x"].get<double>(), -360);
    EXPECT_LE(s["x"].get<double>(), 360);
    EXPECT_GE(s["y"].get<double>(), -540);
    EXPECT_LE(s["y"].get<double>(), 540);
    EXPECT_TRUE(s.contains("s") && s.contains("t"));
  }
  EXPECT_FALSE(ping["gameover"].get<bool>());

  // A pick-up is credited at once.
  EXPECT_EQ(Ok("battle/cookie", {{"token", token}, {"battle_sessionId", session}})["cookies"], 5);
  // Fresh battle: the opponent is still in and 300 s have not passed, so a claimed tie is a loss.
  const json request = {{"token", token}, {"battle_sessionId", session}, {"tied", true}};
  json result = Ok("battle/result", request);
  EXPECT_EQ(result["battle_result"], 0);
  // "bonus_cookies" reports the 5 picked up during the battle. They were credited at that moment,
  // so the total stays at 5 instead of growing to 10, and asking for the result again leaves it
  // there.
  EXPECT_EQ(result["bonus_cookies"], 5);
  EXPECT_EQ(result["cookies"], 5);
  EXPECT_EQ(Ok("battle/result", request)["cookies"], 5);
}

TEST_F(BackendTest, TheDemoShowOffersBattles) {
  Start("pregame");
  const std::string token = SignUp("gus");
  // No admin call switches battle mode on first: a backend started with an empty state offers
  // battles by default.
  EXPECT_FALSE(Ok("battle/join", {{"token", token}, {"username", "gus"}, {"cookies", 0}})
                   .value("battle_sessionId", "")
                   .empty());
}

TEST_F(BackendTest, ANewDemoShowTurnsBattlesOnOverAnOldStateFile) {
  {
    // The inner block closes the stream, which writes the text out before the backend starts and
    // reads the file.
    std::ofstream old(state_);
    old << R"({"show": {"battle_mode": false}})";
  }
  // Start always passes a fixed phase, so this test launches the backend itself with "--show-in"
  // instead. The join below can only return a session if that option overrides the "battle_mode":
  // false in the file.
  server_ = std::make_unique<BackendProcess>(std::vector<std::string>{
      "--port", "0", "--state", state_, "--show-in", "300", "--log", (dir_ / "backend.log").string()});
  ASSERT_GT(server_->port(), 0);
  client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  test::GenerousTimeouts(*client_);
  const std::string token = SignUp("kit");
  EXPECT_FALSE(Ok("battle/join", {{"token", token}, {"username", "kit"}, {"cookies", 0}})
                   .value("battle_sessionId", "")
                   .empty());
}

TEST_F(BackendTest, TheOpponentGlidesOverTheGridOneSampleEveryQuarterSecond) {
  Start("pregame");
  const std::string token = SignUp("hal");
  const std::string session =
      Ok("battle/join", {{"token", token}, {"username", "hal"}, {"cookies", 0}}).value("battle_sessionId", "");
  // Puts the opponent's exit far beyond the test, so that all twelve pings find it still moving.
  Admin({{"battles", {{session, {{"opponent_out_after", 1e6}}}}}});
  double lastX = 0, lastY = 0;
  bool first = true, moved = false;
  for (int ping = 0; ping < 12; ++ping) {
    json reply = Ok("battle/ping", {{"token", token}, {"battle_sessionId", session}, {"position", "[]"}});
    EXPECT_EQ(reply["ping_rate"], 1.0);
    json samples = json::parse(reply.value("position", ""), nullptr, false);
    ASSERT_TRUE(samples.is_array());
    // A ping rate of 1.0 s at one sample per 0.25 s makes 4 samples.
    ASSERT_EQ(samples.size(), 4u) << "one ping period at the sample rate";
    for (const auto& s : samples) {
      const double x = s["x"].get<double>(), y = s["y"].get<double>();
      // "t" is the time step from one sample to the next, so it stays 0.25 and does not add up.
      EXPECT_EQ(s["t"], 0.25);
      EXPECT_GE(x, -300);
      EXPECT_LE(x, 300);
      EXPECT_GE(y, -480);
      EXPECT_LE(y, 480);
      // The very first sample has nothing to be compared with. After it, lastX and lastY carry
      // over from one ping to the next, so the seam between two replies is checked too. The limit
      // is 450 * 0.25 + 1 = 113.5 units.
      if (!first) {
        // A finger held on glass: no jumps between two samples.
        EXPECT_LE(std::hypot(x - lastX, y - lastY), 450 * 0.25 + 1);
        moved = moved || x != lastX || y != lastY;
      }
      first = false;
      lastX = x;
      lastY = y;
    }
  }
  // An opponent that stood still would pass every distance check, so some movement has to be seen
  // as well.
  EXPECT_TRUE(moved);
}

TEST_F(BackendTest, BattleResultTable) {
  struct Case {
    const char* name;
    double opponentOutAfter;
    double secondsIn;
    bool tied;
    int result;
    int cookies;
  };
  // Results are 2 for a win, 1 for a tie and 0 for a loss. A claimed tie counts only after 300 s:
  // at 320 s it holds, at 100 s it is a loss. Lifting first loses when the opponent is still in.
  const Case cases[] = {
      {"opponent lifted first", 0, 20, false, 2, 10},
      {"timer ran out", 1e6, 320, true, 1, 5},
      {"tie claimed too early", 1e6, 100, true, 0, 0},
      {"player lifted first", 1e6, 60, false, 0, 0},
  };
  Start("pregame");
  // The rewards are set here so that the cookie column does not rest on the backend's defaults.
  Admin({{"show", {{"winning_cookies", 10}, {"tie_cookies", 5}, {"lose_cookies", 0}}}});
  const std::string token = SignUp("ivy");
  // One player goes through all the cases, so the balance builds up: 10 after the win, 15 after
  // the tie, and still 15 after the two losses.
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string session =
        Ok("battle/join", {{"token", token}, {"username", "ivy"}, {"cookies", 0}}).value("battle_sessionId", "");
    // Sets how far the battle has run, so the 320 s case needs no waiting.
    json set = Admin({{"battles", {{session, {{"opponent_out_after", c.opponentOutAfter}, {"seconds_in", c.secondsIn}}}}}});
    EXPECT_EQ(set.value("error", ""), "");
    // Before a result is asked for, only the opponent's exit ends the battle: the case at 320 s
    // still reports "gameover" as false. Once the result is in, every case reports true.
    const bool opponentOut = c.opponentOutAfter == 0;
    EXPECT_EQ(Ok("battle/ping", {{"token", token}, {"battle_sessionId", session}, {"position", "[]"}})["gameover"],
              opponentOut);
    const json request = {{"token", token}, {"battle_sessionId", session}, {"tied", c.tied}};
    json result = Ok("battle/result", request);
    expected += c.cookies;
    EXPECT_EQ(result["battle_result"], c.result);
    EXPECT_EQ(result["cookies_value"], c.cookies);
    EXPECT_EQ(result["cookies"], expected);
    EXPECT_EQ(Ok("battle/result", request)["cookies"], expected) << "paid once";
    EXPECT_TRUE(Ok("battle/ping", {{"token", token}, {"battle_sessionId", session}, {"position", "[]"}})["gameover"]);
  }
  // Settings for a session that does not exist are refused with an error.
  EXPECT_NE(Admin({{"battles", {{"nope", {{"opponent_out_after", 1}}}}}}).value("error", ""), "");
}

TEST_F(BackendTest, MultipartFormsWorkAndBadPayloadsAreErrors) {
  Start("pregame");
  httplib::MultipartFormDataItems items{
      {"requestname", "LoginPlayer", "", ""},
      {"json", R"({"username":"hal","phone_number":"1","email":"hal@x.io"})", "", ""}};
  auto res = client_->Post("/v1/player/create", items);
  ASSERT_TRUE(res);
  json reply = json::parse(res->body);
  EXPECT_EQ(reply["error"], "");
  EXPECT_EQ(json::parse(reply["result"].get<std::string>())["username"], "hal");

  // The first text is not JSON at all. The other two are valid JSON, but an array and a string
  // where an object is needed. Each must get an error envelope, not a dropped connection.
  const char* const kBadJson[] = {"{not json", "[1,2]", "\"text\""};
  for (const char* text : kBadJson) {
    auto bad = client_->Post("/v1/player", httplib::Params{{"requestname", "GetPlayerInfo"}, {"json", text}});
    ASSERT_TRUE(bad);
    EXPECT_NE(json::parse(bad->body)["error"], "") << text;
  }
  // A lives value no int can hold is refused by the admin route, and the state stays readable.
  Admin({{"players", {{"hal", {{"lives", 1e300}}}}}});
  // Stopping and starting again forces the state through the file, so the player's 3 lives show
  // that the refused value neither got in nor spoiled the file for the next read.
  ASSERT_EQ(server_->Stop(), 0);
  Start("pregame");
  EXPECT_EQ(Ok("player", {{"token", json::parse(reply["result"].get<std::string>())["token"]}})["lives"], 3);
}

TEST_F(BackendTest, StatePersistsAcrossARestart) {
  Start("pregame");
  const std::string token = SignUp("gus");
  Admin({{"players", {{"gus", {{"cookies", 1234}}}}}});
  Ok("purchase/cookie", {{"token", token}});
  // A stop with exit code 0 comes first, so the next backend reads a finished file.
  ASSERT_EQ(server_->Stop(), 0);

  Start("pregame");
  json info = Ok("player", {{"token", token}});
  // The purchase took 300 of the 1234 cookies, leaving 934, and raised the lives from 3 to 4. The
  // auth token issued at sign-up has to survive the restart too.
  EXPECT_EQ(info["cookies"], 934);
  EXPECT_EQ(info["lives"], 4);
  EXPECT_NE(info["auth_token"], "");
}

TEST_F(BackendTest, TheLastOfABurstOfChangesReachesTheFileOnStop) {
  Start("pregame");
  const std::string token = SignUp("ivy");
  // Writes are gathered a few times a second; a stop right after the burst
  // must still write the last one.
  for (int i = 1; i <= 20; ++i) Admin({{"players", {{"ivy", {{"cookies", i}}}}}});
  ASSERT_EQ(server_->Stop(), 0);
  std::ifstream in(state_);
  ASSERT_TRUE(in) << state_;
  const json saved = json::parse(in, nullptr, false);
  ASSERT_FALSE(saved.is_discarded());
  // The saved players are keyed by token, while the admin route above addressed the same player by
  // user name.
  EXPECT_EQ(saved["players"][token]["cookies"], 20);
  // A finished stop leaves no temporary file next to the state file.
  EXPECT_FALSE(std::filesystem::exists(state_ + ".tmp"));
}

TEST_F(BackendTest, StopsWhenItsParentEnds) {
  // A middle process starts the backend and dies; the backend must follow it.
  int out[2];
  // One pipe carries two messages: the backend's port line, which the middle process reads, and
  // then the pid line, which the test reads.
  ASSERT_EQ(pipe(out), 0);
  pid_t middle = fork();
  if (middle == 0) {
    pid_t child = fork();
    if (child == 0) {
      // The backend's standard output becomes the pipe, so its port line arrives there.
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::string state = state_;
      execl(TOVALIN_BACKEND_BIN, TOVALIN_BACKEND_BIN, "--port", "0", "--state", state.c_str(), "--log",
            "/dev/null", static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit leaves without running the exit handlers or flushing
      // the buffers copied from the test process.
      _exit(127);
    }
    // Hand the backend's pid up, after its port line, then end.
    char buf[64];
    // Blocks until the backend has written something, so the middle process does not end before
    // the backend is up. It also takes the port line out of the pipe.
    ssize_t n = read(out[0], buf, sizeof buf);
    (void)n;
    // dprintf writes straight to the descriptor, so nothing is left in a buffer for the _exit
    // below to lose.
    dprintf(out[1], "pid %d\n", child);
    _exit(0);
  }
  // While the test held a write end itself, its read could never see the end of the pipe.
  close(out[1]);
  int status = 0;
  // Once this returns the middle process has ended, so the wait below starts with the backend's
  // parent already gone. The backend is a grandchild, which waitpid cannot wait for, hence the
  // polling with kill.
  waitpid(middle, &status, 0);
  char buf[128] = {};
  // One byte is held back so that the zeroed buffer stays terminated for strstr.
  ssize_t n = read(out[0], buf, sizeof buf - 1);
  close(out[0]);
  ASSERT_GT(n, 0);
  const char* at = std::strstr(buf, "pid ");
  ASSERT_NE(at, nullptr);
  const pid_t backend = std::atoi(at + 4);
  // atoi gives 0 for text without a number, and kill with pid 0 would signal the test's own
  // process group.
  ASSERT_GT(backend, 0);
  // There are no frames to run, so the step is null and WaitFor just sleeps between checks. A
  // zombie counts as gone, because it has ended even if nothing has collected it yet.
  const bool gone = test::WaitFor([&] { return kill(backend, 0) != 0 || IsZombie(backend); }, nullptr);
  // A backend that ignored its parent's end is killed here, so that it does not outlive the test.
  if (!gone) kill(backend, SIGKILL);
  EXPECT_TRUE(gone);
}

}  // namespace

namespace {

// Every key the client's player-data store reads from a payload.
const char* const kPlayerDataKeys[] = {
    "lives", "cookies", "prize", "event_start_time", "event_start_time_override", "event_rules_override",
    "updated_at", "state", "promo_code", "social", "item_list", "rotating_message", "hub_message",
    "game_time_elapsed", "lock_game_time_elapsed", "active_players", "time", "rank", "total_players",
    "status_ping_rate", "PointsForLife", "WinningCookieAmount", "TieCookieAmount", "BonusCookieAmount",
    "LoseCookieAmount", "item_spawn_min", "item_spawn_max", "settings"};

// Checks that the keys are there, not what they hold. Every check is an EXPECT, so one run names
// all the missing keys, with `what` telling which reply lacks them.
void ExpectEveryPlayerDataKey(const json& reply, const std::string& what) {
  for (const char* key : kPlayerDataKeys) EXPECT_TRUE(reply.contains(key)) << what << " lacks " << key;
  const json& settings = reply["settings"];
  for (const char* block : {"battlemode", "storemode"}) {
    for (const char* member : {"enabled", "sub_text", "greyed_out"}) {
      EXPECT_TRUE(settings[block].contains(member)) << what << " " << block << " lacks " << member;
    }
  }
  EXPECT_TRUE(settings["event"].contains("init_delay")) << what;
  EXPECT_TRUE(settings["auth"].is_object()) << what;
  for (const char* member : {"AdsEnabled", "BannerContent", "AdLinkUrl", "AdItemImageUrl", "GameOverVideo",
                             "PreGameVideo"}) {
    EXPECT_TRUE(settings["adconfig"].contains(member)) << what << " adconfig lacks " << member;
  }
}

}  // namespace

TEST_F(BackendTest, StatusAndPlayerCarryEveryPlayerDataKey) {
  Start("pregame");
  const std::string token = SignUp("kim");
  auto res = client_->Get("/v1/status-v3");
  ASSERT_TRUE(res);
  // The status body is the data itself, without an envelope, so it is parsed once. The player
  // reply goes through Ok, which unwraps it.
  ExpectEveryPlayerDataKey(json::parse(res->body), "status-v3");
  json player = Ok("player", {{"token", token}});
  ExpectEveryPlayerDataKey(player, "player");
  // These keys describe one player and are asked of the player reply only, on top of the shared
  // ones.
  for (const char* key : {"token", "auth_token", "username", "battle_count", "total_play_count"}) {
    EXPECT_TRUE(player.contains(key)) << "player lacks " << key;
  }
}

TEST_F(BackendTest, AdminFlushGoesOutOnceWithTheNextPlayerReply) {
  Start("live");
  const std::string token = SignUp("lou");
  // The flush is addressed by user name and waits in the backend until that player's next reply.
  json admin = Admin({{"flush", {{"lou", {{"log_out_user", true}, {"lives", 0}}}}}});
  ASSERT_FALSE(admin.contains("error")) << admin.dump();
  json first = Ok("player", {{"token", token}});
  ASSERT_TRUE(first.contains("flush_data"));
  EXPECT_TRUE(first["flush_data"]["log_out_user"].get<bool>());
  EXPECT_EQ(first["flush_data"]["lives"], 0);
  // The admin call gave no state, so the backend filled in the live phase's 2 itself.
  EXPECT_EQ(first["flush_data"]["state"], 2);
  // The first reply used the flush up, so the second must not carry it.
  EXPECT_FALSE(Ok("player", {{"token", token}}).contains("flush_data"));
  EXPECT_EQ(Admin({{"flush", {{"nobody", {{"log_out_user", true}}}}}}).value("error", ""), "unknown player nobody");
}

TEST_F(BackendTest, SyncAcceptsTheClientPayloadAndRejectsAMalformedOne) {
  Start("pregame");
  const std::string token = SignUp("max");
  const json payload = {{"token", token}, {"offset", -1.0}, {"serverTime", "2026-12-30T06:00:00Z"},
                        {"time", "12/30/2026 6:00:05 AM"}};
  Ok("event/sync", payload);
  json anonymous = payload;
  // A client that is not signed in sends an empty token. That is accepted, unlike an unknown token
  // on the player routes.
  anonymous["token"] = "";
  EXPECT_EQ(Post("event/sync", "SSyncPlayer", anonymous).value("error", "?"), "");
  json bad = payload;
  bad["offset"] = "soon";
  EXPECT_NE(Post("event/sync", "SSyncPlayer", bad).value("error", ""), "");
  json state = json::parse(client_->Get("/admin/state")->body);
  // Three syncs were sent but one is counted: the anonymous one belongs to no player, and the one
  // with text for an offset was refused. The fields below therefore hold the first payload's
  // values, with both times kept exactly as sent.
  EXPECT_EQ(state["players"][token]["syncs"], 1);
  EXPECT_EQ(state["players"][token]["last_sync_offset"], -1.0);
  EXPECT_EQ(state["players"][token]["last_sync_server_time"], "2026-12-30T06:00:00Z");
  EXPECT_EQ(state["players"][token]["last_sync_time"], "12/30/2026 6:00:05 AM");
}
