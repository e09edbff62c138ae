// The show countdown's thresholds and the status poll's interval, on the test clock.
#include "core/time/event_timer_handler.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>

#include "core/time/show_event_pinger.h"
#include "core_fixture.h"
#include "engine/base/date_time.h"
#include "engine/scene/game_object.h"
#include "engine/base/random.h"
#include "support/loopback_server.h"

namespace {

using P = PlayerDataManager;

class ShowClockTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The lambda holds this and reads host each time the clock is asked, so TearDown takes it out
    // before CoreTest's own teardown runs.
    eng::DateTime::SetWallClock([this] { return host->clock().WallClock(); });
  }
  void TearDown() override {
    eng::DateTime::SetWallClock(nullptr);
    CoreTest::TearDown();
  }
  // Changes the stored text only; when a timer is already running, the tests raise OnRefreshData
  // afterwards to have the new start read.
  void StartIn(double seconds) { P::sShowStartTime = eng::DateTime::UtcNow().AddSeconds(seconds).ToIso8601(); }
};

TEST_F(ShowClockTest, ThresholdsFireOnceInListOrder) {
  StartIn(90);
  std::vector<std::string> fired;
  auto* timer = host->CreateObject("timer")->AddComponent<EventTimerHandler>();
  // With 90 s left, 120 and 200 are already passed on the first frame, while 60 needs about 30 s
  // more.
  timer->AddThreshold(60, [&] { fired.push_back("60"); });
  timer->AddThreshold(120, [&] { fired.push_back("120"); });
  timer->AddThreshold(0, [&] { fired.push_back("0"); });
  // The last run ends about 0.5 s after the start, past 0 but short of -1, so this one must stay
  // out of the list.
  timer->AddThreshold(-1, [&] { fired.push_back("-1"); });
  timer->AddThreshold(200);  // nothing bound: still marked
  host->Step();
  EXPECT_EQ(fired, (std::vector<std::string>{"120"}));
  EXPECT_TRUE(timer->callbacks[4].triggered);
  host->RunFor(29.5);
  EXPECT_EQ(fired.size(), 1u);
  host->RunFor(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"120", "60"}));
  // The start moves back: fired thresholds stay fired.
  StartIn(300);
  P::OnRefreshData.Raise();
  host->RunFor(1);
  EXPECT_EQ(fired.size(), 2u);
  StartIn(0.5);
  P::OnRefreshData.Raise();
  host->RunFor(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"120", "60", "0"}));
}

TEST_F(ShowClockTest, UnreadableStartKeepsTheCountdown) {
  StartIn(100);
  auto* label = host->CreateObject("label")->AddComponent<eng::TextLabel>();
  auto* timer = host->CreateObject("timer")->AddComponent<EventTimerHandler>();
  timer->TimerLabel = label;
  timer->TimerFormat = "mm\\:ss";
  host->Step();
  EXPECT_EQ(label->text, "01:39");  // a frame has passed
  P::sShowStartTime = "not a date";
  P::OnRefreshData.Raise();
  // The bad text must neither stop nor reset the count: one more second leaves 98 and a fraction,
  // and the fraction is dropped.
  host->Step(1);
  EXPECT_EQ(label->text, "01:38");
}

TEST_F(ShowClockTest, PollsAtTheServerRatePlusJitter) {
  // The store's host and a backend that counts the status requests it gets.
  std::atomic<int> served{0};
  // The handler runs on a server thread, hence the atomic; served is declared first so that it
  // outlives the server.
  test::LoopbackServer server([&](httplib::Server& s) {
    s.set_keep_alive_max_count(1);  // no idle connection holds the stop up
    s.Get("/v1/status-v3", [&](const httplib::Request&, httplib::Response& res) {
      ++served;
      res.set_content(R"({"status_ping_rate": 5})", "application/json");
    });
  });
  ASSERT_TRUE(server.running());
  UseBackend(server.Url("/v1/"));
  P::sInstance = host->CreateObject("store")->AddComponent<PlayerDataManager>();
  // Counted from the log, since simulated seconds pass faster than a real request travels and
  // served may lag behind.
  const auto sent = [&] { return log().Count("Get request GetShowInfo from Api"); };

  // A fixed seed gives the same draws on every run, so the check that two intervals differ cannot
  // fail by chance.
  eng::Random::InitState(7);
  P::sStatusPingRate = 5;
  auto* pinger = host->CreateObject("pinger")->AddComponent<ShowEventPinger>();
  host->Step();
  EXPECT_GE(pinger->pingInterval(), 5.0f);
  EXPECT_LE(pinger->pingInterval(), 15.0f);
  const float first = pinger->pingInterval();
  // For a drawn interval of 8 s this stops near 7.9, and the 0.2 s run further down crosses 8.
  host->RunFor(first - 0.1);
  EXPECT_GT(pinger->pingTimer(), first - 0.5f);
  EXPECT_EQ(sent(), 0) << "nothing before the first interval";
  host->RunFor(0.2);
  EXPECT_LT(pinger->pingTimer(), 0.5f) << "polled, and the timer starts over";
  EXPECT_EQ(sent(), 1) << "one status request at the interval";
  EXPECT_NE(pinger->pingInterval(), first) << "drawn anew after each poll";

  // The next one goes out one new interval later, not sooner.
  const float second = pinger->pingInterval();
  // The timer has already run a little since the poll, so that part is taken off before stopping
  // 0.1 s short again.
  host->RunFor(second - pinger->pingTimer() - 0.1);
  EXPECT_EQ(sent(), 1);
  host->RunFor(0.2);
  EXPECT_EQ(sent(), 2);
  ASSERT_TRUE(PumpUntil([&] { return served.load() >= 2; })) << "the requests reached the backend";
}

}  // namespace
