// The backend client against real loopback servers: what goes out, and the
// one text every outcome turns into.
#include "core/net/kesk_api_handler.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "core/data/pref_keys.h"
#include "core_fixture.h"
#include "support/backend_process.h"
#include "support/loopback_server.h"

namespace {

using coretest::CoreTest;

// An empty component, there only because a routine has to be started on one.
struct Host : eng::Component {};

struct Canned {
  int status;
  std::string body;
};

// What the loopback server saw of one request.
struct Seen {
  std::string method;
  // Names in the order they were sent; the map of values below is sorted by name and cannot show
  // it.
  std::vector<std::string> fieldNames;
  std::map<std::string, std::string> fields;
  // Empty when the header was absent, which is different from a header sent with an empty value.
  std::optional<std::string> authorization;
  std::string contentType;
};

class ApiClientTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    owner = host->CreateObject("requests")->AddComponent<Host>();
  }

  // Sends `request` from a routine on the test's own component; returns the
  // callback's text, or nullopt when none came.
  std::optional<std::string> Send(ApiRequest request, eng::Json json = nullptr,
                                  std::optional<eng::Json> placeholder = std::nullopt) {
    // The callback writes into these locals, so Send waits here for the reply rather than
    // returning at once.
    std::optional<std::string> reply;
    int calls = 0;
    owner->StartRoutine(KeskApiHandler::RequestDataCoroutine(request, std::move(json), std::move(placeholder),
                                                             [&](const std::string& text) {
                                                               reply = text;
                                                               ++calls;
                                                             }));
    // The outcome of the wait is not checked here: when no reply comes, the caller gets nullopt
    // and asserts on that.
    PumpUntil([&] { return reply.has_value(); });
    // Three more frames give a second callback the chance to show up before the count is checked.
    host->Steps(3);
    EXPECT_LE(calls, 1);
    return reply;
  }

  Host* owner = nullptr;
};

// A server answering each path with a fixed reply and noting what it got.
struct CannedServer {
  // The handler runs on the server's threads and uses replies, mutex and seen. They are declared
  // before server, so they exist before the first request can arrive and are destroyed only after
  // the server. Keep server as the last member.
  explicit CannedServer(std::map<std::string, Canned> replies)
      : replies(std::move(replies)), server([this](httplib::Server& s) {
          auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            Seen seen;
            seen.method = req.method;
            if (req.has_header("Authorization")) seen.authorization = req.get_header_value("Authorization");
            seen.contentType = req.get_header_value("Content-Type");
            httplib::Params form;
            httplib::detail::parse_query_text(req.body, form);
            // parse_query_text keeps no order; read the names off the body.
            size_t at = 0;
            // For "a=1&b=2" the first pass takes "a" and moves to index 4, the second finds no
            // further "&", takes "b" and stops. An empty body, as with a GET, gives no names.
            // Names are taken as sent, without decoding.
            while (at < req.body.size()) {
              const size_t end = req.body.find('&', at);
              const std::string pair = req.body.substr(at, end == std::string::npos ? std::string::npos : end - at);
              seen.fieldNames.push_back(pair.substr(0, pair.find('=')));
              if (end == std::string::npos) break;
              at = end + 1;
            }
            for (const auto& [k, v] : form) seen.fields[k] = v;
            // Drops the common prefix, so "/v1/player/create" is looked up and recorded as
            // "player/create".
            const std::string path = req.path.substr(std::string("/v1/").size());
            std::lock_guard<std::mutex> lock(mutex);
            // A later request to the same path replaces the earlier one. The request is recorded
            // before the reply is looked up, so even a path without a canned reply, which gets a
            // 404, shows up in seen. The this-> is needed because a local has the same name.
            this->seen[path] = seen;
            auto it = this->replies.find(path);
            const Canned reply = it == this->replies.end() ? Canned{404, "{}"} : it->second;
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
          };
          s.Get(R"(/v1/(.*))", handle);
          s.Post(R"(/v1/(.*))", handle);
        }) {}

  // Returns a copy made under the lock, so a test can read it while the server goes on working.
  // Nullopt means that the path was never asked for, which the tests use as proof that nothing was
  // sent.
  std::optional<Seen> Get(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = seen.find(path);
    if (it == seen.end()) return std::nullopt;
    return it->second;
  }
  std::string base() const { return server.Url("/v1/"); }

  std::map<std::string, Canned> replies;
  std::mutex mutex;
  std::map<std::string, Seen> seen;
  test::LoopbackServer server;
};

// For a POST the result is itself a string of JSON, which is unwrapped: "{\"lives\":3}" arrives as
// {"lives":3}. An empty or missing result, or one that is just a pair of quotes, becomes {}. A
// reply with an error text is passed on whole. The reply to GetShowInfo has no such wrapper and
// also goes through as it came.
TEST_F(ApiClientTest, EveryOutcomeBecomesOneText) {
  CannedServer server({
      {"player/create", {200, R"({"error": "", "result": "{\"lives\":3}"})"}},
      {"player/code", {200, R"({"error": "", "result": ""})"}},
      {"player/verify", {200, R"({})"}},
      {"player", {200, R"({"error": "", "result": "\"\""})"}},
      {"purchase/item", {200, R"({"error": "Not enough cookies", "result": ""})"}},
      {"battle/join", {500, R"({"error": "", "result": "{\"x\":1}"})"}},
      {"battle/ping", {200, R"({"error": "", "result": {"nested": 1}})"}},
      {"battle/eliminate", {200, "not json at all"}},
      {"battle/cookie", {200, "null"}},
      {"status-v3", {200, R"({"state": 1, "status": {"lives": 2}})"}},
  });
  ASSERT_TRUE(server.server.running());
  UseBackend(server.base());
  // A status of 500 wins over a body that looks successful. A result that is an object instead of
  // a string, a body that is not JSON, and a bare null all count as unreadable.
  struct Case {
    ApiRequest request;
    std::string expected;  // exact, or a part of an error object when `errorObject`
    bool errorObject;
  };
  const Case cases[] = {
      {ApiRequest::LoginPlayer, R"({"lives":3})", false},
      {ApiRequest::RequestVerificationCode, "{}", false},
      {ApiRequest::SubmitVerificationCode, "{}", false},
      {ApiRequest::GetPlayerInfo, "{}", false},
      {ApiRequest::PurchasedItem, R"({"error": "Not enough cookies", "result": ""})", false},
      {ApiRequest::BattleJoin, "500", true},
      {ApiRequest::BattlePing, "Could not read the reply", true},
      {ApiRequest::BattleElimiated, "Could not read the reply", true},
      {ApiRequest::BattleCollectedCookie, "Could not read the reply", true},
      {ApiRequest::GetShowInfo, R"({"state": 1, "status": {"lives": 2}})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ApiRequestName(c.request));
    auto reply = Send(c.request, {{"token", "t"}});
    ASSERT_TRUE(reply.has_value());
    if (c.errorObject) {
      // Error texts are checked for a part only, but the reply as a whole must still parse as an
      // object with an error field, since callers read it in the same way as a backend error.
      auto object = eng::json::TryParseObject(*reply);
      ASSERT_TRUE(object.has_value()) << *reply;
      ASSERT_TRUE(object->contains("error"));
      EXPECT_NE((*object)["error"].get<std::string>().find(c.expected), std::string::npos) << *reply;
    } else {
      EXPECT_EQ(*reply, c.expected);
    }
  }
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[KeskAPI-WebRequest] request failed with result: "));
  EXPECT_TRUE(log().Contains("[KeskAPI-WebRequest] Returned api web post request: "));
  EXPECT_TRUE(log().Contains("[KeskAPI-WebRequest] Returned api web get request: "));
}

TEST_F(ApiClientTest, PostSendsTheFormInOrderAndTheSavedSignInAsIs) {
  CannedServer server({{"event/died", {200, R"({"error": "", "result": ""})"}},
                       {"event/ping", {200, R"({"error": "", "result": ""})"}},
                       {"status-v3", {200, "{}"}}});
  UseBackend(server.base());

  // The assertion is on the optional: it says that a callback came, not what its text was.
  ASSERT_TRUE(Send(ApiRequest::MainEventPlayerDied, {{"event_sessionId", "s1"}, {"token", "tk"}}, eng::Json{{"lives", 1}}));
  auto died = server.Get("event/died");
  ASSERT_TRUE(died.has_value());
  EXPECT_EQ(died->method, "POST");
  EXPECT_EQ(died->contentType, "application/x-www-form-urlencoded");
  // The whole list is compared, so a field that is added, dropped or moved in the client has to be
  // changed here too.
  const std::vector<std::string> order = {"requestname", "json", "placeholder", "version", "operatingSystem",
                                          "deviceType", "deviceModel", "deviceUniqueIdentifier", "deviceName",
                                          "processorType", "systemMemorySize", "easterEgg"};
  EXPECT_EQ(died->fieldNames, order);
  EXPECT_EQ(died->fields["requestname"], "MainEventPlayerDied");
  EXPECT_EQ(died->fields["json"], R"({"event_sessionId":"s1","token":"tk"})");
  EXPECT_EQ(died->fields["placeholder"], R"({"lives":1})");
  EXPECT_EQ(died->fields["easterEgg"].size(), eng::ClientConfig::kEasterEggLength);
  EXPECT_FALSE(died->authorization.has_value()) << "no saved sign-in, no header";

  // The saved text goes into the header exactly as stored, with no scheme put in front.
  eng::SavedSettings::SetString(PrefKeys::AuthToken, "Bearer-less token");
  ASSERT_TRUE(Send(ApiRequest::MainEventPing));
  auto ping = server.Get("event/ping");
  ASSERT_TRUE(ping.has_value());
  // Missing data is still sent, as the text null, while a missing placeholder leaves its field out
  // altogether.
  EXPECT_EQ(ping->fields["json"], "null");
  EXPECT_EQ(ping->fields.count("placeholder"), 0u);
  EXPECT_EQ(ping->authorization.value_or("<none>"), "Bearer-less token");

  ASSERT_TRUE(Send(ApiRequest::GetShowInfo));
  auto status = server.Get("status-v3");
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->method, "GET");
  EXPECT_TRUE(status->fieldNames.empty());
  EXPECT_EQ(status->authorization.value_or("<none>"), "Bearer-less token");
  // The header value must not turn up in any log line, whatever its level.
  for (const auto& line : log().lines()) EXPECT_EQ(line.text.find("Bearer-less"), std::string::npos) << line.text;
}

TEST_F(ApiClientTest, ASignInWithALineBreakIsNotSent) {
  CannedServer server({{"player", {200, R"({"error": "", "result": ""})"}}});
  UseBackend(server.base());
  // Put into a header as it is, this value would end the line and start a second header, X-Evil.
  eng::SavedSettings::SetString(PrefKeys::AuthToken, "abc\r\nX-Evil: 1");
  auto reply = Send(ApiRequest::GetPlayerInfo, {{"token", "t"}});
  ASSERT_TRUE(reply.has_value());
  EXPECT_NE(reply->find("\"error\""), std::string::npos) << *reply;
  // The server saw no request at all, so the error came from the client and not from a reply.
  EXPECT_FALSE(server.Get("player").has_value());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[KeskAPI-WebRequest] request failed with result: "));
}

TEST_F(ApiClientTest, TransportFailureGivesTheErrorObjectForGetAndPost) {
  // Nothing is expected to listen on port 1 of the local machine, so connecting fails without any
  // outside network.
  UseBackend("http://127.0.0.1:1/v1/");
  for (ApiRequest request : {ApiRequest::GetShowInfo, ApiRequest::GetPlayerInfo}) {
    auto reply = Send(request);
    ASSERT_TRUE(reply.has_value());
    auto object = eng::json::TryParseObject(*reply);
    ASSERT_TRUE(object.has_value());
    // The object holds the error alone, with no result beside it, and its text must not be empty.
    ASSERT_EQ(object->size(), 1u);
    EXPECT_FALSE((*object)["error"].get<std::string>().empty());
  }
}

TEST_F(ApiClientTest, AgainstTheStandInBackend) {
  // Port 0 lets the system pick a free one, which port() then reports; a fixed number could clash
  // with another process. The state file lies in the test's own folder.
  test::BackendProcess backend({"--port", "0", "--state", folder / "state.json", "--phase", "pregame"});
  ASSERT_GT(backend.port(), 0);
  UseBackend(backend.baseUrl());
  auto created = Send(ApiRequest::LoginPlayer, {{"username", "ann"}, {"phone_number", "555"}, {"email", "a@x.io"}});
  ASSERT_TRUE(created.has_value());
  auto result = eng::json::TryParseObject(*created);
  ASSERT_TRUE(result.has_value()) << *created;
  EXPECT_EQ((*result)["username"], "ann");
  // The backend makes up this token, so it is known only now; the loop below then looks for it in
  // everything logged so far.
  const std::string token = (*result)["token"].get<std::string>();
  EXPECT_FALSE(token.empty());
  for (const auto& line : log().lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;

  auto refused = Send(ApiRequest::GetPlayerInfo, {{"token", "nobody"}});
  ASSERT_TRUE(refused.has_value());
  // The backend's own wording has to reach the caller, not just the fact that it refused.
  EXPECT_NE(refused->find("Unknown player token"), std::string::npos) << *refused;

  auto status = Send(ApiRequest::GetShowInfo);
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(status->find("\"settings\""), std::string::npos);

  // The value is cast to the enum directly; the test asks only that such a request still ends in a
  // callback and does not leave the caller waiting.
  auto missing = Send(static_cast<ApiRequest>(11));
  EXPECT_TRUE(missing.has_value());
}

TEST_F(ApiClientTest, WithoutMainNothingIsSent) {
  CannedServer server({});
  UseBackend(server.base());
  bool called = false;
  // Unlike Send, which starts the coroutine on the test's own component, these calls go through
  // the static entry points. With no main object in the test they must log an error and neither
  // send anything nor call back.
  KeskApiHandler::RequestData(ApiRequest::GetShowInfo, nullptr, std::nullopt, [&](const std::string&) { called = true; });
  KeskApiHandler::SSyncAccount(-1);
  // Half a second of frames gives a wrongly started request time to show itself.
  host->RunFor(0.5);
  EXPECT_FALSE(called);
  EXPECT_FALSE(server.Get("status-v3").has_value());
  EXPECT_FALSE(server.Get("event/sync").has_value());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Are you trying to cheat?"));
  // No line with the client's request tag means that no request was even begun, not merely that
  // none arrived.
  EXPECT_EQ(log().Count("[KeskAPI-WebRequest]"), 0);
}

}  // namespace

namespace {

// What goes to the log about a request keeps out the credentials and the
// player's phone number and e-mail; a reply that cannot be read is reported
// without quoting it.
TEST_F(ApiClientTest, LoggedPayloadsAndReplyErrorsKeepSecretsOut) {
  // The first body breaks off inside the token's string, so an error message quoting the text
  // around the break would reveal it. In the second the token sits behind escaped quotes inside
  // another string, where masking that looks for plain quotes only would miss it.
  CannedServer server({
      {"player/create", {200, R"({"token":"ab12cd34ef)"}},
      {"player/promo", {200, R"({"error":"Bad request: {\"token\":\"ab12cd34ef\"}"})"}},
  });
  ASSERT_TRUE(server.server.running());
  UseBackend(server.base());
  auto reply = Send(ApiRequest::LoginPlayer,
                    {{"username", "zoe"}, {"phone_number", "5551234567"}, {"email", "zoe@mail.example"}});
  ASSERT_TRUE(reply.has_value());
  EXPECT_NE(reply->find("Could not read the reply"), std::string::npos) << *reply;
  EXPECT_EQ(reply->find("ab12cd34ef"), std::string::npos) << *reply;
  ASSERT_TRUE(Send(ApiRequest::SubmitPromoCode, {{"token", "ab12cd34ef"}}).has_value());
  // The username is still logged, which proves that the payload does reach the log; without this
  // the checks below could pass on an empty one.
  EXPECT_TRUE(log().Contains("\"username\":\"zoe\""));
  for (const auto& line : log().lines()) {
    for (const char* secret : {"ab12cd34ef", "5551234567", "zoe@mail.example"}) {
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
  }
}

}  // namespace
