// Focus tracking: seconds away on the test clock, subscriber order and
// removal, and what happens while the handler is switched off.
#include "core/time/osfocus_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/test_host.h"

namespace {

using Trace = std::vector<std::string>;

// Deriving from eng::Object is what lets a subscription notice that its target has been deleted,
// which one test below relies on. Calls are written to a shared trace, so order and repeats show
// up in a single comparison.
class Listener : public eng::Object {
 public:
  Listener(Trace* trace, std::string name) : mTrace(trace), mName(std::move(name)) {}
  // std::to_string prints a float with six decimals, so 12.5 seconds is recorded as
  // "first:12.500000".
  void OnRefocus(float seconds) { mTrace->push_back(mName + ":" + std::to_string(seconds)); }
  // It has the same signature as OnRefocus, so the two callbacks on one listener differ only in
  // the method they name.
  void Other(float) { mTrace->push_back(mName + ":other"); }

 private:
  Trace* mTrace;
  std::string mName;
};

// The handler is left switched off here; each test decides when to call SetActive(true), because
// subscribing alone does not make it measure.
class FocusTest : public ::testing::Test {
 protected:
  FocusTest() {
    mHandler = mHost.CreateObject("Countdown")->AddComponent<OSFocusHandler>();
    mHost.Step();
  }
  // Moves the real-time clock to `seconds` since start-up.
  void ClockAt(double seconds) { mHost.clock().Advance(seconds - mHost.clock().RealtimeSeconds()); }
  void LoseFocusAt(double seconds) {
    // The clock moves first, so the focus change is stamped with the requested time and not the
    // previous one.
    ClockAt(seconds);
    mHost.SetAway(true);
  }
  void RegainFocusAt(double seconds) {
    ClockAt(seconds);
    mHost.SetAway(false);
  }

  eng::TestHost mHost;
  OSFocusHandler* mHandler = nullptr;
  // Declared before the listeners and so destroyed after them, which keeps the pointer they hold
  // valid for their whole life.
  Trace mTrace;
  Listener mFirst{&mTrace, "first"};
  Listener mSecond{&mTrace, "second"};
};

TEST_F(FocusTest, EverySubscriberGetsTheSecondsAwayOnce) {
  mHandler->SetActive(true);
  mHandler->Subscribe({&mFirst, &Listener::OnRefocus});
  mHandler->Subscribe({&mSecond, &Listener::OnRefocus});
  mHost.log().Clear();

  LoseFocusAt(100.0);
  EXPECT_TRUE(mTrace.empty());
  // The time away is worked out on return, so it still reads zero while focus is lost.
  EXPECT_EQ(mHandler->GetLastTimeAway(), 0.0f);
  RegainFocusAt(112.5);

  EXPECT_EQ(mTrace, (Trace{"first:12.500000", "second:12.500000"}));
  EXPECT_FLOAT_EQ(mHandler->GetLastTimeAway(), 12.5f);
  const eng::LogCapture& log = mHost.log();
  const int lost = log.IndexOf("[OSFocusHandler] OnApplicationFocus: False");
  const int at = log.IndexOf("Player defocused the app at: 100");
  const int back = log.IndexOf("[OSFocusHandler] OnApplicationFocus: True");
  const int away = log.IndexOf("Cached time was set at: 100 user refocused the app after 12.5 seconds");
  ASSERT_GE(lost, 0);
  // Each notification line must be followed directly by its detail line. Between the loss and the
  // return only the order is checked, so other lines may come in between.
  EXPECT_EQ(at, lost + 1);
  EXPECT_GT(back, at);
  EXPECT_EQ(away, back + 1);

  // The recorded loss is used up: the next frames and focus changes start afresh.
  mHost.Step();
  mHost.GoAway(3);
  EXPECT_EQ(mTrace.back(), "second:3.000000");
  // Two returns with two subscribers make four entries; a loss that was not used up would have
  // added more or given a longer time than 3 seconds.
  EXPECT_EQ(mTrace.size(), 4u);
}

TEST_F(FocusTest, GoAwayOnTheTestHostIsMeasured) {
  mHandler->SetActive(true);
  mHandler->Subscribe({&mFirst, &Listener::OnRefocus});
  // Two seconds of ordinary running come first and must not count towards the time away.
  mHost.RunFor(2);
  mHost.GoAway(45.25);
  EXPECT_EQ(mTrace, (Trace{"first:45.250000"}));
}

struct OrderCase {
  const char* name;
  std::vector<std::string> steps;  // "+first", "-first", "+second", "+other" ...
  Trace expected;
};

TEST_F(FocusTest, SubscriberOrderDuplicatesAndRemoval) {
  const OrderCase cases[] = {
      {"registration order", {"+second", "+first"}, {"second:2.000000", "first:2.000000"}},
      {"a duplicate is called twice", {"+first", "+second", "+first"},
       {"first:2.000000", "second:2.000000", "first:2.000000"}},
      {"remove takes the last registration", {"+first", "+second", "+first", "-first"},
       {"first:2.000000", "second:2.000000"}},
      {"remove what was never added", {"+first", "-second"}, {"first:2.000000"}},
      {"same object, other method, is another callback", {"+first", "+other", "-first"}, {"first:other"}},
      {"subscribe on every show, unsubscribe on every hide",
       {"+first", "-first", "+first", "-first", "+first"},
       {"first:2.000000"}},
      {"remove the only one", {"+first", "-first"}, {}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a handler of its own, so registrations left by one case cannot reach the
    // next.
    OSFocusHandler* handler = mHost.CreateObject(c.name)->AddComponent<OSFocusHandler>();
    handler->SetActive(true);
    for (const std::string& step : c.steps) {
      // The sign is cut off before comparing, and both "first" and "other" resolve to mFirst; the
      // method is picked separately below.
      Listener* who = step.substr(1) == "second" ? &mSecond : &mFirst;
      const RefocusCallback callback =
          step.substr(1) == "other" ? RefocusCallback(&mFirst, &Listener::Other) : RefocusCallback(who, &Listener::OnRefocus);
      if (step[0] == '+') {
        handler->Subscribe(callback);
      } else {
        handler->Unsubscribe(callback);
      }
    }
    mTrace.clear();
    // Losing focus at the current time advances the clock by zero, so each case measures exactly 2
    // seconds however far earlier cases have moved it.
    LoseFocusAt(mHost.clock().RealtimeSeconds());
    RegainFocusAt(mHost.clock().RealtimeSeconds() + 2);
    // Only this case's handler has subscribers; the fixture's has none.
    EXPECT_EQ(mTrace, c.expected);
    // The handler has to go before the next case, or its remaining subscribers would write to the
    // trace on that case's return as well.
    eng::Destroy(&handler->gameObject());
    mHost.Step();
  }
}

TEST_F(FocusTest, AFreeFunctionAndATaggedCallable) {
  static int calls = 0;
  calls = 0;
  // A lambda without captures converts to a plain function pointer, which is why the counter has
  // to be static; it is zeroed above because a static outlives one run of the test.
  void (*count)(float) = [](float) { ++calls; };
  mHandler->SetActive(true);
  mHandler->Subscribe(count);
  mHandler->Subscribe(RefocusCallback(nullptr, "tagged", [this](float) { mTrace.push_back("tagged"); }));
  // The removal passes no callable at all, so a match can rest only on the owner and the tag.
  mHandler->Unsubscribe(RefocusCallback(nullptr, "tagged", nullptr));
  mHost.GoAway(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(mTrace.empty());
}

TEST_F(FocusTest, ASubscriberWhoseObjectIsGoneIsSkipped) {
  mHandler->SetActive(true);
  auto* gone = new Listener(&mTrace, "gone");
  mHandler->Subscribe({gone, &Listener::OnRefocus});
  mHandler->Subscribe({&mFirst, &Listener::OnRefocus});
  // The listener is deleted without unsubscribing. Its registration must be passed over without a
  // call, and the one after it must still be served.
  delete gone;
  mHost.GoAway(4);
  EXPECT_EQ(mTrace, (Trace{"first:4.000000"}));
}

TEST_F(FocusTest, InactiveHandlerOnlyLogsTheNotification) {
  mHandler->Subscribe({&mFirst, &Listener::OnRefocus});
  mHost.log().Clear();
  mHost.GoAway(10);
  EXPECT_TRUE(mTrace.empty());
  // One notification for the loss and one for the return are logged even while the handler is off.
  EXPECT_EQ(mHost.log().Count("[OSFocusHandler] OnApplicationFocus: "), 2);
  EXPECT_FALSE(mHost.log().Contains("Player defocused the app at"));
  EXPECT_FALSE(mHost.log().Contains("Cached time was set at"));
}

TEST_F(FocusTest, AReturnWithoutARecordedLossCallsNobody) {
  mHandler->Subscribe({&mFirst, &Listener::OnRefocus});
  LoseFocusAt(5);  // not recorded: switched off
  mHandler->SetActive(true);
  mHost.log().Clear();
  RegainFocusAt(9);
  EXPECT_TRUE(mTrace.empty());
  ASSERT_EQ(mHost.log().lines().size(), 1u);
  EXPECT_EQ(mHost.log().lines()[0].text, "[OSFocusHandler] OnApplicationFocus: True");
}

TEST_F(FocusTest, ALossRecordedBeforeSwitchingOffIsReportedByTheNextHandledReturn) {
  mHandler->Subscribe({&mFirst, &Listener::OnRefocus});
  mHandler->SetActive(true);
  LoseFocusAt(10);
  mHandler->SetActive(false);
  RegainFocusAt(15);  // not handled
  EXPECT_TRUE(mTrace.empty());
  LoseFocusAt(20);  // not handled either: the loss at 10 stays
  mHandler->SetActive(true);
  RegainFocusAt(30);
  // 30 - 10 = 20. Had the unhandled loss at 20 replaced the recorded one, the result would be 10.
  EXPECT_EQ(mTrace, (Trace{"first:20.000000"}));
}

TEST_F(FocusTest, LosingFocusTwiceKeepsTheLaterMoment) {
  mHandler->SetActive(true);
  mHandler->Subscribe({&mFirst, &Listener::OnRefocus});
  LoseFocusAt(10);
  mHandler->SetActive(false);
  RegainFocusAt(11);
  mHandler->SetActive(true);
  LoseFocusAt(14);
  RegainFocusAt(20);
  // 20 - 14 = 6. The loss at 10 was still pending because the return at 11 went unhandled, and the
  // later loss overwrites it.
  EXPECT_EQ(mTrace, (Trace{"first:6.000000"}));
}

}  // namespace
