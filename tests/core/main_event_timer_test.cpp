// The show clock: the drift table, the lock, the ping pace with the random
// source pinned, the winner and eliminated flags, a reply that comes back
// after the clock is gone, and a whole show against the stand-in backend.
#include "core/time/main_event_timer.h"

#include <httplib.h>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/app/main.h"
#include "core/net/kesk_api_handler.h"
#include "core/time/time_text.h"
#include "core_fixture.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "support/loopback_client.h"
#include "support/backend_process.h"
#include "support/loopback_server.h"

namespace {

using coretest::CoreTest;
using P = PlayerDataManager;

constexpr double kFrame = 0.25;  // exact in binary, so sums of frames are too
// 1024 of these frames make one second of game time, so waiting for the network hardly moves the
// clock.
constexpr double kWaitFrame = 1.0 / 1024;
// The helpers below count this line and the next to learn that a reply was handled or a ping sent.
// They must match the clock's own log text exactly, or the waits run out.
constexpr const char* kResultLine = "[MainEventTimer] OnResult for player server sync: ";
constexpr const char* kRequestLine = "[MainEventTimer] Requesting player server sync @ ";

// What the clock label reads for `seconds` in the default pattern.
std::string Shown(const char* days, const char* hours, const char* minutes, const char* seconds) {
  // Each pair of digits gets its own fixed-width tag and the colons stay outside. A time of 100 s
  // is thus checked as the groups 00, 00, 01 and 40.
  auto group = [](const char* digits) { return std::string("<mspace=35>") + digits + "</mspace>"; };
  return group(days) + ":" + group(hours) + ":" + group(minutes) + ":" + group(seconds);
}

// A backend for "event/ping" and "event/sync" alone: it notes every request
// and answers pings with queued results (an empty result once the queue is
// dry). While held, a ping's answer waits until the test lets it go.
class EventServer {
 public:
  struct Request {
    std::string requestName;
    eng::Json json;
    // Stays empty when the request carried no such field.
    std::optional<eng::Json> placeholder;
  };

  EventServer()
      : mServer([this](httplib::Server& s) {
          // One route takes every path under /v1/. Handle tells them apart, and a path other than
          // "event/ping" gets an empty result.
          s.Post(R"(/v1/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        }) {}
  // Lets go of a ping that is still held, so that stopping the server need not sit out the
  // ten-second wait in Handle.
  ~EventServer() { Release(); }

  std::string base() const { return mServer.Url("/v1/"); }
  // Takes the JSON text of one reply. Replies go out in the order queued, one for each ping,
  // whichever clock sent it.
  void Queue(const std::string& result) {
    std::lock_guard<std::mutex> lock(mMutex);
    mReplies.push_back(result);
  }
  void Hold() {
    std::lock_guard<std::mutex> lock(mMutex);
    mHeld = true;
  }
  void Release() {
    {
      // The inner scope drops the lock before the notify, so a woken handler can take the mutex at
      // once.
      std::lock_guard<std::mutex> lock(mMutex);
      mHeld = false;
    }
    mChanged.notify_all();
  }
  // Returns copies made under the lock, because the server's threads may add requests while a test
  // reads them.
  std::vector<Request> Requests(const std::string& path) {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<Request> out;
    for (const auto& [p, r] : mSeen)
      if (p == path) out.push_back(r);
    return out;
  }
  int Count(const std::string& path) { return static_cast<int>(Requests(path).size()); }

 private:
  // Runs on the server's threads, not the test's, so everything shared is touched under mMutex.
  void Handle(const httplib::Request& req, httplib::Response& res) {
    httplib::Params form;
    httplib::detail::parse_query_text(req.body, form);
    Request seen;
    for (const auto& [k, v] : form) {
      if (k == "requestname") seen.requestName = v;
      if (k == "json") seen.json = eng::json::Parse(v).value_or(eng::Json());
      if (k == "placeholder") seen.placeholder = eng::json::Parse(v);
    }
    const std::string path = req.path.substr(std::string("/v1/").size());
    std::unique_lock<std::mutex> lock(mMutex);
    // Noted before any waiting, so a ping that is being held already counts as received.
    mSeen.emplace_back(path, seen);
    std::string result;
    if (path == "event/ping") {
      // The wait gives up the mutex, so the test can still queue, count and release meanwhile.
      // After ten seconds the answer goes out even if still held, which keeps a failed test from
      // hanging.
      mChanged.wait_for(lock, std::chrono::seconds(10), [this] { return !mHeld; });
      if (!mReplies.empty()) {
        result = mReplies.front();
        mReplies.pop_front();
      }
    }
    // The result travels as a string that itself contains JSON, not as a nested object, so a
    // reader has to parse twice.
    eng::Json envelope = {{"error", ""}, {"result", result}};
    res.set_content(envelope.dump(), "application/json");
  }

  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mHeld = false;
  std::deque<std::string> mReplies;
  std::vector<std::pair<std::string, Request>> mSeen;
  // Declared last, so it starts after the mutex, queue and list that its handler uses and is
  // destroyed before them.
  test::LoopbackServer mServer;
};

class ClockTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host->SetFrameTime(kFrame);
    // The first interval is drawn between this value and 10 s more, here 20 to 30 s. Tests that
    // want earlier pings lower it before StartTimer, where the draw is made.
    P::mEventRequestDelay = 20;
  }

  // A clock with its label, subscribed to the store's refreshes.
  MainEventTimer* MakeClock(bool pings, const std::string& name = "GameClock") {
    // The label and the ping switch are filled in before the frame that runs the clock's start, so
    // the start finds them set.
    eng::GameObject* object = host->CreateObject(name);
    auto* clock = object->AddComponent<MainEventTimer>();
    clock->TimerLabel = object->CreateChild("Label")->AddComponent<eng::TextLabel>();
    clock->PingServer = pings;
    host->Step();  // its start
    return clock;
  }

  // A Main to host the requests and the event server as the backend.
  void UseEventServer() {
    host->CreateObject("main")->AddComponent<Main>();
    ASSERT_TRUE(Main::Instance);
    ASSERT_TRUE(server.base().size() > 0);
    UseBackend(server.base());
  }

  // Steps frames until the clock has sent one more ping; returns the frames taken.
  int StepUntilPing(int maxFrames = 2000) {
    // Watches the log rather than the server, so the frame on which the ping is sent is known
    // whatever the network does. The default limit of 2000 frames is 500 s of game time; -1 means
    // that no ping came.
    const int before = log().Count(kRequestLine);
    for (int i = 1; i <= maxFrames; ++i) {
      host->Step();
      if (log().Count(kRequestLine) > before) return i;
    }
    return -1;
  }
  // Pumps until the `n`th ping reply has been handled, on frames so short
  // that no further ping falls due meanwhile, however slow the network.
  bool AwaitReplies(int n) {
    // n counts result lines since the log was last cleared. A test that clears it before each ping
    // waits for 1, while one that keeps it waits for a rising total.
    return test::WaitFor([&] { return log().Count(kResultLine) >= n; }, [this] { host->Step(kWaitFrame); });
  }

  static std::string Text(const MainEventTimer* clock) { return clock->TimerLabel->text; }

  EventServer server;
};

// --- Taking the server's game time over ---

struct DriftCase {
  const char* name;
  double firstTaken;  // the store's time when the clock starts
  double localRun;    // seconds of frames after that
  double newServer;   // the store's time at the next refresh
  // Whether the gap is logged as a warning; the new time may be taken over either way.
  bool syncs;
  const char* offset;  // as logged
  double clockAfter;
};

// A drift is reported only when the local clock has reached 60 s and differs from the server by at
// least 60 s, in either direction. In the first row 100 + 30 = 130 against 200 gives 70. In the
// second the clock is at 50, too young to be checked. At 189.75 the gap is 59.75, just too small.
// A store time equal to the one last taken is no news, so the last row stays at 130.
TEST_F(ClockTest, DriftTable) {
  const DriftCase cases[] = {
      {"drift of 70 s", 100, 30, 200, true, "70", 200},
      {"young clock only takes the time over", 20, 30, 200, false, "", 200},
      {"local clock of exactly 60 s checks", 30, 30, 200, true, "140", 200},
      {"just under the offset", 100, 30, 189.75, false, "", 189.75},
      {"exactly the offset", 100, 30, 190, true, "60", 190},
      {"clock ahead of the server", 100, 100, 120, true, "80", 120},
      {"default store time counts as taken over", 0, 130, 200, true, "70", 200},
      {"same time again changes nothing", 100, 30, 100, false, "", 130},
  };
  for (const DriftCase& c : cases) {
    SCOPED_TRACE(c.name);
    P::ResetForTests();
    // Written straight into the store, so no refresh runs; the clock picks the value up in
    // StartTimer.
    P::sGameTimeElapsed = c.firstTaken;
    MainEventTimer* clock = MakeClock(false, c.name);
    clock->StartTimer("MainEvent", nullptr, nullptr);
    EXPECT_EQ(clock->GetElsapedTime(), c.firstTaken);
    host->RunFor(c.localRun);
    ASSERT_EQ(clock->GetElsapedTime(), c.firstTaken + c.localRun);
    host->log().Clear();

    // The refresh reaches the clock within this call, so its time and label are checked without
    // another frame.
    P::SetPlayerStats(R"({"game_time_elapsed": )" + eng::FormatInvariant(c.newServer) + "}");
    EXPECT_EQ(clock->GetElsapedTime(), c.clockAfter);
    EXPECT_EQ(Text(clock), TimeText::Monospace(TimeText::FormatDuration(c.clockAfter, "dd\\:hh\\:mm\\:ss"), 35, true));
    const std::string warning = std::string("Players clock was ") + c.offset + " seconds off of server time";
    EXPECT_EQ(log().Contains(eng::LogLevel::Warning, warning), c.syncs) << warning;
    // Also covers the rows without a sync, whose warning text has no number to look for.
    EXPECT_EQ(log().Count("Are you trying to cheat?"), c.syncs ? 1 : 0);
    // The old clock must be gone before the next row. Still subscribed, it would answer the next
    // refresh too and add its own lines to the log.
    eng::Destroy(&clock->gameObject());
    host->Step();
  }
}

TEST_F(ClockTest, FirstTakeOverAdoptsTheServerTimeWhateverTheClockShows) {
  MainEventTimer* clock = MakeClock(false);
  // Not started: refreshes still take the time over, but frames do not count.
  P::SetPlayerStats(R"({"game_time_elapsed": 500})");
  // The clock stood at 0, below the 60 s needed for a check, so even a jump of 500 s raises no
  // warning. 500 s is 8 minutes and 20 seconds.
  EXPECT_EQ(clock->GetElsapedTime(), 500);
  EXPECT_EQ(Text(clock), Shown("00", "00", "08", "20"));
  host->RunFor(10);
  EXPECT_EQ(clock->GetElsapedTime(), 500);
  EXPECT_FALSE(log().Contains("Players clock was"));
  EXPECT_FALSE(log().Contains("Are you trying to cheat?"));
}

TEST_F(ClockTest, TheSyncCarriesTheDifferenceToTheBackend) {
  UseEventServer();
  P::SavePlayerToken("player-7");
  P::sGameTimeElapsed = 100;
  MainEventTimer* clock = MakeClock(false);
  clock->StartTimer("MainEvent", nullptr, nullptr);
  host->RunFor(30);
  P::SetPlayerStats(R"({"game_time_elapsed": 200})");
  // The sync is a separate request that travels in the background, so frames are pumped until the
  // server has seen it. The offset is 200 - 130 = 70.
  ASSERT_TRUE(PumpUntil([&] { return server.Count("event/sync") == 1; }));
  const auto sync = server.Requests("event/sync")[0];
  EXPECT_EQ(sync.requestName, "SSyncPlayer");
  EXPECT_EQ(sync.json["offset"], 70.0);
  EXPECT_EQ(sync.json["token"], "player-7");
}

// --- The lock ---

TEST_F(ClockTest, WhileLockedTheClockStandsStillButPingsGoOnAndNewTimesStillMoveIt) {
  UseEventServer();
  P::mEventRequestDelay = 5;
  // The lock is in the store before the clock exists, so the clock has to read it there; no later
  // refresh brings it.
  P::SetPlayerStats(R"({"game_time_elapsed": 100, "lock_game_time_elapsed": true})");
  MainEventTimer* clock = MakeClock(true);
  clock->StartTimer("MainEvent", nullptr, nullptr);
  EXPECT_TRUE(clock->IsTimeLocked());
  EXPECT_EQ(Text(clock), Shown("00", "00", "01", "40"));

  // With a delay of 5 the first ping falls due after 5 to 15 s, so a minute leaves room for at
  // least one.
  host->RunFor(60);
  EXPECT_EQ(clock->GetElsapedTime(), 100);
  EXPECT_EQ(Text(clock), Shown("00", "00", "01", "40"));
  EXPECT_GE(log().Count(kRequestLine), 1) << "pings go on while locked";

  // A new time moves the locked clock (the label with it) and it stays there.
  P::SetPlayerStats(R"({"game_time_elapsed": 150, "lock_game_time_elapsed": true})");
  // The lock stops frames from counting but not the store's time from being taken over. The gap of
  // 50 s is too small for a sync.
  EXPECT_EQ(clock->GetElsapedTime(), 150);
  EXPECT_EQ(Text(clock), Shown("00", "00", "02", "30"));
  host->RunFor(5);
  EXPECT_EQ(clock->GetElsapedTime(), 150);

  // Unlocked, the same time only lifts the lock, and the clock runs on.
  P::SetPlayerStats(R"({"game_time_elapsed": 150, "lock_game_time_elapsed": false})");
  EXPECT_FALSE(clock->IsTimeLocked());
  host->RunFor(10);
  EXPECT_EQ(clock->GetElsapedTime(), 160);
  EXPECT_EQ(Text(clock), Shown("00", "00", "02", "40"));
}

// --- Pings ---

TEST_F(ClockTest, PingsKeepTheDrawnPaceWithTheRandomSourcePinned) {
  UseEventServer();
  P::SavePlayerToken("player-7");
  MainEventTimer* clock = MakeClock(true);
  constexpr std::uint32_t kSeed = 20261230;
  // Makes the clock's draws in advance, in the clock's own order: the first interval, the sample
  // rate for the placeholder, then the interval after a reply with rate 20. The same seed is set
  // again so that the clock draws the same numbers. An extra draw or a changed order in the clock
  // breaks this test.
  eng::Random::InitState(kSeed);
  const float first = eng::Random::Range(20.0f, 30.0f);
  const float sample = eng::Random::Range(15.0f, 17.0f);
  const float second = eng::Random::Range(20.0f, 30.0f);
  eng::Random::InitState(kSeed);

  clock->StartTimer("MainEvent-1", nullptr, nullptr);
  EXPECT_EQ(clock->GetPingInterval(), first);
  const std::string announce = "[MainEventTimer] will request server sync in ";
  const int at = log().IndexOf(announce);
  ASSERT_GE(at, 0);
  const std::string& line = log().lines()[static_cast<size_t>(at)].text;
  // The logged number must parse back to exactly the same float, so the log may not round it.
  EXPECT_EQ(std::stof(line.substr(announce.size())), first) << line;
  EXPECT_EQ(line.substr(line.size() - std::string(" seconds").size()), " seconds");

  // The ping goes on the first frame whose count reaches the interval.
  server.Queue(R"({"ping_rate": 20, "lives": 2})");
  const double started = eng::Time::time();
  ASSERT_GT(StepUntilPing(), 0);
  const double firstPing = eng::Time::time();
  // The interval is rounded up to whole frames. One of 23.1 s, for example, is 92.4 frames, so the
  // ping goes on frame 93, at 23.25 s.
  EXPECT_EQ(firstPing - started, std::ceil(first / kFrame) * kFrame);
  EXPECT_EQ(clock->GetPingTimer(), 0.0f);
  ASSERT_TRUE(AwaitReplies(1));
  const auto pings = server.Requests("event/ping");
  ASSERT_EQ(pings.size(), 1u);
  EXPECT_EQ(pings[0].requestName, "MainEventPing");
  // Compares the whole object, so an additional member in the request would fail as well.
  EXPECT_EQ(pings[0].json, (eng::Json{{"event_sessionId", "MainEvent-1"}, {"token", "player-7"}}));
  ASSERT_TRUE(pings[0].placeholder.has_value());
  // The request brings its own sample reply along, whose ping rate is the second number drawn.
  EXPECT_EQ((*pings[0].placeholder)["ping_rate"].get<float>(), sample);
  EXPECT_EQ(clock->GetPingInterval(), second);
  EXPECT_EQ(P::GetNumOfLives(), 2) << "the whole reply reaches the store";

  // The next ping counts from when the last one was sent, not answered.
  ASSERT_GT(StepUntilPing(), 0);
  // The short frames of the wait move the clock off the quarter-second grid, so this is a range:
  // not before the interval, apart from a little rounding, and less than one frame after it.
  EXPECT_GE(eng::Time::time() - firstPing, second - 1e-3);
  EXPECT_LT(eng::Time::time() - firstPing, second + kFrame);
}

struct RateCase {
  const char* name;
  const char* reply;
  float low, high;  // the interval afterwards; both 0: unchanged
  const char* error;
};

TEST_F(ClockTest, PingRateTable) {
  UseEventServer();
  // A positive rate r leads to a new interval between r and r + 10, so the text "2.5" gives 2.5 to
  // 12.5. Zero, negative and unreadable rates keep the old interval, and only the unreadable ones
  // are logged as errors.
  const RateCase cases[] = {
      {"twenty", R"({"ping_rate": 20})", 20, 30, nullptr},
      {"zero keeps the interval", R"({"ping_rate": 0})", 0, 0, nullptr},
      {"negative keeps the interval", R"({"ping_rate": -5})", 0, 0, nullptr},
      {"a numeric text", R"({"ping_rate": "2.5"})", 2.5f, 12.5f, nullptr},
      {"a word is logged and skipped", R"({"ping_rate": "soon", "lives": 1})", 0, 0, "Failed on ping_rate: "},
      {"a list is logged and skipped", R"({"ping_rate": [1]})", 0, 0, "Failed on ping_rate: "},
      {"an error reply changes nothing", R"({"error": "The show is not live"})", 0, 0, nullptr},
      {"other members are left alone", R"({"ping_rate_2": 1, "rate": 1, "ping_rate": 3})", 3, 13, nullptr},
  };
  P::mEventRequestDelay = 5;
  MainEventTimer* clock = MakeClock(true);
  clock->StartTimer("MainEvent", nullptr, nullptr);
  int replies = 0;
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one clock, so this is whatever interval the earlier rows left behind.
    const float before = clock->GetPingInterval();
    server.Queue(c.reply);
    // Makes the reply count and the error check below refer to this row alone.
    host->log().Clear();
    ASSERT_GT(StepUntilPing(), 0);
    ASSERT_TRUE(AwaitReplies(1));
    ++replies;
    if (c.low == 0 && c.high == 0) {
      EXPECT_EQ(clock->GetPingInterval(), before);
    } else {
      EXPECT_GE(clock->GetPingInterval(), c.low);
      EXPECT_LE(clock->GetPingInterval(), c.high);
    }
    EXPECT_EQ(log().Contains(eng::LogLevel::Error, "Failed on "), c.error != nullptr);
    if (c.error) {
      EXPECT_TRUE(log().Contains(eng::LogLevel::Error, c.error));
    }
  }
  EXPECT_GE(server.Count("event/ping"), replies);
}

TEST_F(ClockTest, WithoutPingServerTheClockRunsAndResyncsButNeverPings) {
  UseEventServer();
  P::mEventRequestDelay = 5;
  MainEventTimer* clock = MakeClock(false);
  clock->StartTimer("0000000", nullptr, nullptr);
  // Far longer than the 15 s that the first interval can last here, so a clock that pings would
  // have done so many times.
  host->RunFor(400);
  EXPECT_EQ(clock->GetElsapedTime(), 400);
  P::SetPlayerStats(R"({"game_time_elapsed": 420})");
  EXPECT_EQ(clock->GetElsapedTime(), 420);
  // Gives a ping wrongly caused by the refresh a few frames to appear.
  host->Steps(5);
  EXPECT_EQ(log().Count(kRequestLine), 0);
  EXPECT_EQ(server.Count("event/ping"), 0);
}

TEST_F(ClockTest, IdleUntilStartedAndAStartAgainKeepsThePingCount) {
  UseEventServer();
  MainEventTimer* clock = MakeClock(true);
  host->RunFor(400);
  EXPECT_FALSE(clock->IsActive());
  EXPECT_EQ(clock->GetElsapedTime(), 0);
  EXPECT_EQ(log().Count(kRequestLine), 0);

  eng::Random::InitState(5);
  // The first draw belongs to the first start and is thrown away. The second, between 6 and 16, is
  // the one the second start makes after the delay is changed to 6.
  eng::Random::Range(20.0f, 30.0f);
  const float again = eng::Random::Range(6.0f, 16.0f);
  eng::Random::InitState(5);
  clock->StartTimer("first", nullptr, nullptr);
  host->RunFor(5);
  EXPECT_EQ(clock->GetPingTimer(), 5.0f);
  P::mEventRequestDelay = 6;
  clock->StartTimer("second", nullptr, nullptr);
  EXPECT_EQ(clock->GetPingTimer(), 5.0f) << "the time counted towards the next ping is kept";
  EXPECT_EQ(clock->GetPingInterval(), again);
  // Only the rest of the interval is left to wait. If 9.1 were drawn, 4.1 s would remain, or 16.4
  // frames, and the ping would go on the 17th. The draw is at least 6, so the 5 s already counted
  // cannot make it due at once.
  EXPECT_EQ(StepUntilPing(), static_cast<int>(std::ceil((again - 5.0f) / kFrame)));
  ASSERT_TRUE(AwaitReplies(1));
  // The ping carries the session of the latest start, although part of its wait was counted under
  // the first.
  EXPECT_EQ(server.Requests("event/ping")[0].json["event_sessionId"], "second");
}

// --- The reply's flags ---

TEST_F(ClockTest, BothFlagsInOneReplyCallBothInTheirOrderEveryTime) {
  UseEventServer();
  P::mEventRequestDelay = 5;
  std::vector<std::string> calls;
  MainEventTimer* clock = MakeClock(true);
  clock->StartTimer(
      "MainEvent", [&] { calls.push_back("eliminated"); }, [&] { calls.push_back("winner"); });

  struct FlagCase {
    const char* name;
    const char* reply;
    std::vector<std::string> calls;
  };
  // Callbacks run in the order in which the flags stand in the reply, not in a fixed one. true, 1
  // and "true" count as set, false and 0 as not set. "yes" is an error that costs only its own
  // flag. A flag is not remembered, so the winner callback runs again in the last row.
  const FlagCase cases[] = {
      {"winner first", R"({"is_winner": true, "ping_rate": 0, "is_elimiated": true})", {"winner", "eliminated"}},
      {"eliminated first", R"({"is_elimiated": 1, "is_winner": "true"})", {"eliminated", "winner"}},
      {"false flags", R"({"is_winner": false, "is_elimiated": 0})", {}},
      {"a bad flag is skipped, the next one counts", R"({"is_winner": "yes", "is_elimiated": true})", {"eliminated"}},
      {"fires again on the next reply", R"({"is_winner": true})", {"winner"}},
  };
  int replies = 0;
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    server.Queue(c.reply);
    ASSERT_GT(StepUntilPing(), 0);
    // The log is not cleared between rows, so the total to wait for goes up by one each time. The
    // error check after the loop needs the kept log too.
    ASSERT_TRUE(AwaitReplies(++replies));
    EXPECT_EQ(calls, c.calls);
  }
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Failed on is_winner: "));
}

TEST_F(ClockTest, TheGameScreensOneHandlerForBothIsCalledTwice) {
  UseEventServer();
  P::mEventRequestDelay = 5;
  int gameOvers = 0;
  const MainEventTimer::EventCallback gameOver = [&] { ++gameOvers; };
  MainEventTimer* clock = MakeClock(true);
  // The clock does not notice that both callbacks are the same one; it runs once for each flag.
  clock->StartTimer("MainEvent", gameOver, gameOver);
  server.Queue(R"({"is_winner": true, "is_elimiated": true})");
  ASSERT_GT(StepUntilPing(), 0);
  ASSERT_TRUE(AwaitReplies(1));
  EXPECT_EQ(gameOvers, 2);
}

TEST_F(ClockTest, ACallbackThatStartsTheClockAgainHandsTheRestToTheNewCallbacks) {
  UseEventServer();
  std::vector<std::string> calls;
  MainEventTimer* clock = MakeClock(true);
  // The winner callback replaces itself and its partner while it runs, and
  // still reads what it captured afterwards.
  const std::string done = "old winner done";
  // The text in done is copied into the winner callback, the very object that StartTimer replaces
  // while it runs. Reading it afterwards works only if the clock keeps the running callback alive
  // until it returns.
  clock->StartTimer(
      "MainEvent", [&] { calls.push_back("old eliminated"); },
      [&calls, clock, done] {
        clock->StartTimer(
            "again", [&] { calls.push_back("new eliminated"); }, nullptr);
        calls.push_back(done);
      });
  server.Queue(R"({"is_winner": true, "is_elimiated": true})");
  ASSERT_GT(StepUntilPing(), 0);
  ASSERT_TRUE(AwaitReplies(1));
  // The second flag of the same reply goes to the new partner, so the clock must look the callback
  // up at each flag and not once per reply.
  EXPECT_EQ(calls, (std::vector<std::string>{"old winner done", "new eliminated"}));
  EXPECT_EQ(clock->GetSessionID(), "again");
}

// --- Replies that outlive the clock, and the log ---

TEST_F(ClockTest, AReplyAfterTheClockIsGoneStillReachesTheStoreAndNothingElse) {
  UseEventServer();
  P::mEventRequestDelay = 5;
  P::SetPlayerStats(R"({"game_time_elapsed": 100})");
  int calls = 0;
  MainEventTimer* clock = MakeClock(true);
  clock->StartTimer(
      "MainEvent", [&] { ++calls; }, [&] { ++calls; });
  // The stats screen's clock lives on beside it.
  MainEventTimer* stats = MakeClock(false, "StatsClock");
  stats->StartTimer("0000000", nullptr, nullptr);

  // Must come before the ping is sent, so that the answer is sure to be still outstanding when the
  // clock is destroyed.
  server.Hold();
  server.Queue(R"({"ping_rate": 20, "is_winner": true, "is_elimiated": true, "lives": 7, "game_time_elapsed": 300})");
  ASSERT_GT(StepUntilPing(), 0);
  eng::Destroy(&clock->gameObject());
  host->Step();
  server.Release();
  // The result line is logged even without the clock, which makes it usable as the signal here as
  // well.
  ASSERT_TRUE(AwaitReplies(1));
  host->Steps(3);

  // Both flags were set in the reply, but the callbacks went with the clock. The store takes in
  // the reply regardless.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(P::GetNumOfLives(), 7);
  EXPECT_EQ(P::GetGameTimeElapsed(), 300);
  EXPECT_GE(stats->GetElsapedTime(), 300) << "live clocks still take the time over";
  // The three full frames add 0.75 s, and the short frames of the wait only a little more.
  EXPECT_LT(stats->GetElsapedTime(), 301);
  EXPECT_FALSE(log().Contains("Failed on "));
}

TEST_F(ClockTest, ACallbackThatClosesTheScreenLetsTheReplyFinish) {
  UseEventServer();
  P::mEventRequestDelay = 5;
  int eliminated = 0;
  MainEventTimer* clock = MakeClock(true);
  // is_winner stands first in the reply, so the object is marked for destruction while the second
  // flag is still unread.
  clock->StartTimer(
      "MainEvent", [&] { ++eliminated; }, [&] { eng::Destroy(&clock->gameObject()); });
  server.Queue(R"({"is_winner": true, "is_elimiated": true})");
  ASSERT_GT(StepUntilPing(), 0);
  ASSERT_TRUE(AwaitReplies(1));
  EXPECT_EQ(eliminated, 1) << "the reply is read to its end, as the server sent it";
}

TEST_F(ClockTest, LoggedRepliesKeepCredentialsOut) {
  UseEventServer();
  P::mEventRequestDelay = 5;
  P::SavePlayerToken("player-secret-1");
  P::SetAuthToken("auth-secret-2");
  MainEventTimer* clock = MakeClock(true);
  clock->StartTimer("MainEvent", nullptr, nullptr);
  // The tokens stand both in members of their own and inside free text, so hiding members by name
  // alone would not be enough.
  server.Queue(
      R"({"note": "player-secret-1 auth-secret-2", "token": "player-secret-1", "auth_token": "auth-secret-2", "lives": 1})");
  ASSERT_GT(StepUntilPing(), 0);
  ASSERT_TRUE(AwaitReplies(1));
  const int at = log().IndexOf(kResultLine);
  ASSERT_GE(at, 0);
  // The reply is still logged with its harmless content; dropping the whole line would not pass.
  EXPECT_NE(log().lines()[static_cast<size_t>(at)].text.find("\"lives\":1"), std::string::npos);
  // Goes through the complete log, because the request lines could give a token away just as the
  // reply could.
  for (const auto& line : log().lines()) {
    for (const char* secret : {"player-secret-1", "auth-secret-2"}) {
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
  }
}

TEST_F(ClockTest, ABadPatternIsReportedOnceAndLeavesTheLabel) {
  MainEventTimer* clock = MakeClock(false);
  clock->TimerLabel->text = "before";
  // The clock tries this pattern at the start and again while it runs for 3 s. One message is
  // allowed for all of it, and the time must go on counting behind the unchanged label.
  clock->TimerFormat = "dd:qq";
  clock->StartTimer("MainEvent", nullptr, nullptr);
  host->RunFor(3);
  EXPECT_EQ(Text(clock), "before");
  EXPECT_EQ(log().Count("[MainEventTimer] Cannot show the time with the format"), 1);
  EXPECT_EQ(clock->GetElsapedTime(), 3);
}

// --- End to end against the stand-in backend ---

class ClockBackendTest : public ClockTest {
 protected:
  void SetUp() override {
    ClockTest::SetUp();
    // Port 0 lets the system choose a free port, so runs do not collide; the real number is read
    // back from the process. State and log go into the test's own folder.
    backend = std::make_unique<test::BackendProcess>(std::vector<std::string>{
        "--port", "0", "--state", folder / "state.json", "--phase", "live", "--log", folder / "backend.log"});
    ASSERT_GT(backend->port(), 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", backend->port());
    test::GenerousTimeouts(*client);
    // Requests run on Main, so it is created here as in UseEventServer, but the address set next
    // is that of the backend process.
    host->CreateObject("main")->AddComponent<Main>();
    UseBackend(backend->baseUrl());
  }
  // Changes the backend's state while the show runs and returns its answer, or an empty Json when
  // none came.
  eng::Json Admin(const eng::Json& change) {
    auto res = client->Post("/admin/state", change.dump(), "application/json");
    return eng::json::Parse(res ? res->body : "").value_or(eng::Json());
  }
  eng::Json State() {
    auto res = client->Get("/admin/state");
    return eng::json::Parse(res ? res->body : "").value_or(eng::Json());
  }
  // Registers a player directly, without the game's request code, and unpacks the result string
  // inside the envelope. Returns "" when there is no answer or it does not parse, so callers must
  // check the token.
  std::string SignUp(const std::string& name) {
    const eng::Json payload = {{"username", name}, {"phone_number", "555"}, {"email", name + "@x.io"}};
    auto res = client->Post("/v1/player/create", httplib::Params{{"requestname", "LoginPlayer"}, {"json", payload.dump()}});
    auto envelope = eng::json::TryParseObject(res ? res->body : "");
    auto result = eng::json::TryParseObject(envelope ? (*envelope)["result"].get<std::string>() : "");
    return result ? (*result)["token"].get<std::string>() : "";
  }

  std::unique_ptr<test::BackendProcess> backend;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(ClockBackendTest, AWholeShowTakeOverDriftSyncLockAndWinner) {
  // A start 100 s in the past puts the show's game time at about 100. The initial delay of 2 and
  // the rate of 5 return below as the default ping and as the interval of 5 to 15 s.
  ASSERT_FALSE(Admin({{"show_in", -100}, {"show", {{"init_delay", 2}, {"event_ping_rate", 5}}}}).contains("error"));
  const std::string token = SignUp("eve");
  ASSERT_FALSE(token.empty());
  P::SavePlayerToken(token);

  // The show status brings the first-ping delay and the show's game time.
  bool status = false;
  KeskApiHandler::RequestData(ApiRequest::GetShowInfo, nullptr, std::nullopt, [&](const std::string& reply) {
    P::SetPlayerStats(reply);
    status = true;
  });
  // The reply handler refers to the local flag, so the test has to wait here until it has run.
  ASSERT_TRUE(PumpUntil([&] { return status; }));
  ASSERT_EQ(P::GetDefaultPing(), 2.0f);
  const double started = P::GetGameTimeElapsed();
  ASSERT_GE(started, 100);
  // The backend counts real time, so up to 10 s are allowed for a slow start.
  ASSERT_LT(started, 110);

  // Fixes the drawn intervals, so that each run pings at the same game times.
  eng::Random::InitState(42);
  int winners = 0, eliminated = 0;
  MainEventTimer* clock = MakeClock(true);
  clock->StartTimer(
      "MainEvent", [&] { ++eliminated; }, [&] { ++winners; });
  EXPECT_EQ(clock->GetElsapedTime(), started);
  EXPECT_FALSE(clock->IsTimeLocked());

  // First ping: the server's time has hardly moved, so no sync.
  ASSERT_GT(StepUntilPing(), 0);
  ASSERT_TRUE(AwaitReplies(1));
  EXPECT_GE(clock->GetPingInterval(), 5.0f) << "the server's ping rate";
  EXPECT_LE(clock->GetPingInterval(), 15.0f) << "the server's ping rate";
  EXPECT_FALSE(log().Contains("Players clock was"));

  // The show jumps ahead on the server: the next ping finds the clock far off.
  ASSERT_FALSE(Admin({{"show_in", -400}}).contains("error"));
  ASSERT_GT(StepUntilPing(), 0);
  ASSERT_TRUE(AwaitReplies(2));
  const int warning = log().IndexOf("Players clock was ");
  ASSERT_GE(warning, 0);
  const std::string& line = log().lines()[static_cast<size_t>(warning)].text;
  const double offset = std::stod(line.substr(std::string("Players clock was ").size()));
  EXPECT_GT(offset, 250);
  EXPECT_LT(offset, 310);
  EXPECT_GE(clock->GetElsapedTime(), 400);
  EXPECT_LT(clock->GetElsapedTime(), 410);
  // The sync goes out after the ping's reply as a request of its own, so the backend is asked
  // again until it has recorded it.
  ASSERT_TRUE(PumpUntil([&] { return State()["players"][token]["syncs"] == 1; }));
  const eng::Json eve = State()["players"][token];
  // The number in the warning and the one the backend received must agree, so both have to come
  // from the same measurement.
  EXPECT_DOUBLE_EQ(eve["last_sync_offset"].get<double>(), offset);
  EXPECT_FALSE(eve["last_sync_server_time"].get<std::string>().empty());
  EXPECT_FALSE(eve["last_sync_time"].get<std::string>().empty());
  EXPECT_EQ(winners, 0);

  // The show ends with the player still in: locked clock, winner.
  ASSERT_FALSE(Admin({{"phase", "gameover"}}).contains("error"));
  // Nothing is pushed to the clock: it learns of the end only from its next ping, whose reply
  // brings both the lock and the winner flag.
  ASSERT_GT(StepUntilPing(), 0);
  ASSERT_TRUE(AwaitReplies(3));
  EXPECT_TRUE(clock->IsTimeLocked());
  EXPECT_EQ(winners, 1);
  EXPECT_EQ(eliminated, 0);
  const double locked = clock->GetElsapedTime();
  const std::string shown = Text(clock);
  host->RunFor(5);
  EXPECT_EQ(clock->GetElsapedTime(), locked);
  EXPECT_EQ(Text(clock), shown);

  // The token went out with the requests, so the complete log of the run is searched for it.
  for (const auto& entry : log().lines()) EXPECT_EQ(entry.text.find(token), std::string::npos) << entry.text;
}

}  // namespace
