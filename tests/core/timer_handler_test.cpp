// Label timers: count-down and count-up triggers under irregular frame
// times, pausing, added time, the target-date start and the label texts.
#include "core/time/timer_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/time/timer_text_setter.h"
#include "engine/base/date_time.h"
#include "engine/scene/test_host.h"

namespace {

// Drives a label timer with hand-picked frame times and checks when its callback fires, when it
// stops and what the labels show. A count-down started with a number of seconds ticks once inside
// the start call, using the last frame time, while a count-up or a start with a target date waits
// for the next frame. The fixture therefore runs one known frame before each test. Later tests tie
// the wall clock to the host's clock, so that dates and frames advance together, and the last one
// covers the separate component that writes a given value to a label.
constexpr int kInCall = -1;  // fired (or stopped) inside the start call
// Stands for an event that did not happen; it only has to lie beyond the longest frame list, which
// has 12 entries.
constexpr int kNever = 999;
// A quarter has an exact binary value, like the eighths and sixteenths in the frame lists, so sums
// such as 1.0 - 0.25 - 0.25 hit a trigger of 0.5 exactly and can be compared without tolerance.
constexpr double kFirstFrame = 0.25;

class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    eng::GameObject* object = mHost.CreateObject("BuyBackTimer");
    mTimer = object->AddComponent<TimerHandler>();
    mPlain = object->CreateChild("Plain")->AddComponent<eng::TextLabel>();
    mRich = object->CreateChild("Rich")->AddComponent<eng::TextLabel>();
    mTimer->TimerFeedbackLabel = mPlain;
    mTimer->TimerFeedbackTMPLabel = mRich;
    mHost.Step(kFirstFrame);  // the frame time a start call sees
  }
  // The returned callback keeps the bare pointer, so the counter must outlive the last frame in
  // which the timer can fire.
  TimerHandler::TimerCallback Count(int* fired) {
    return [fired] { ++*fired; };
  }

  eng::TestHost mHost;
  TimerHandler* mTimer = nullptr;
  eng::TextLabel* mPlain = nullptr;
  eng::TextLabel* mRich = nullptr;
};

struct CountDownCase {
  const char* name;
  double start;
  double trigger;
  std::vector<double> frames;
  // Index into frames of the step that fires, or kInCall or kNever.
  int firesAfterFrame;
  int stopsAfterFrame;
};

TEST_F(TimerTest, CountDownTriggersUnderIrregularFrames) {
  // The first row traced: the start call leaves 0.75, frame 0 leaves 0.5 and fires because
  // reaching the trigger is enough, frames 1 and 2 leave 0.375 and 0.0625, and frame 3 reaches
  // zero and stops. With a trigger of -1 the value is held at zero before it can get that low, so
  // the timer stops without firing.
  const CountDownCase cases[] = {
      {"crosses the trigger on a frame", 1.0, 0.5, {0.25, 0.125, 0.3125, 0.25, 0.25}, 0, 3},
      {"reaches zero inside the start call", 0.25, 0, {0.125}, kInCall, kInCall},
      {"starts below the trigger", 0.5, 2, {0.125, 0.125, 0.125}, kInCall, 1},
      {"a negative trigger never fires", 3, -1, std::vector<double>(10, 0.3125), kNever, 8},
      {"overshoots zero in one frame", 0.5, 0, {0.125, 0.3125, 0.3125}, 1, 1},
  };
  for (const CountDownCase& c : cases) {
    SCOPED_TRACE(c.name);
    int fired = 0;
    int firedAt = kNever;
    int stoppedAt = kNever;
    // The callback reads this by reference; it stays at kInCall until the loop sets it to 0, which
    // is how a call from inside the start is told apart from one in the first frame.
    int frame = kInCall;
    bool runningWhenFired = false;
    mTimer->StartCountDownClock(
        c.start,
        [&] {
          ++fired;
          firedAt = frame;
          runningWhenFired = mTimer->IsActive();
        },
        c.trigger);
    if (!mTimer->IsActive()) stoppedAt = kInCall;
    for (frame = 0; frame < static_cast<int>(c.frames.size()); ++frame) {
      mHost.Step(c.frames[static_cast<size_t>(frame)]);
      // Only the first frame that finds the timer stopped is recorded; without the second test
      // later frames would overwrite it.
      if (!mTimer->IsActive() && stoppedAt == kNever) stoppedAt = frame;
    }
    EXPECT_EQ(firedAt, c.firesAfterFrame);
    EXPECT_EQ(fired, c.firesAfterFrame == kNever ? 0 : 1);
    EXPECT_EQ(stoppedAt, c.stopsAfterFrame);
    if (fired > 0) {
      EXPECT_TRUE(runningWhenFired) << "the callback runs before the timer stops";
    }
    // An overshoot is not kept: 0.125 left minus a frame of 0.3125 gives exactly zero, not
    // -0.1875.
    EXPECT_EQ(mTimer->GetElapsedT(), 0.0f);
    EXPECT_EQ(mPlain->text, "00:00:00:00");
    mHost.Step(kFirstFrame);  // the next case starts with the same frame time
  }
}

TEST_F(TimerTest, ZeroIsShownFiredAndStoppedInThatOrder) {
  std::string labelWhenFired;
  // The start call leaves 0.25, so the next frame of 0.3125 passes zero. The callback copies the
  // label to prove that the text was refreshed before the call.
  mTimer->StartCountDownClock(0.5, [&] { labelWhenFired = mPlain->text; }, 0);
  // Drops the lines of the start call, so the positions compared below belong to the one frame
  // that ends the count.
  mHost.log().Clear();
  mHost.Step(0.3125);
  EXPECT_EQ(labelWhenFired, "00:00:00:00");
  const eng::LogCapture& log = mHost.log();
  const int trigger = log.IndexOf(
      "[TimerHandler] mElapsedTime < mTriggerCallbackAtSeconds Will Trigger Count down Clock callback on gameObject "
      "BuyBackTimer");
  const int completed = log.IndexOf("[TimerHandler] Completed Count down Clock");
  const int stopped = log.IndexOf("[TimerHandler] Stopped Timer");
  ASSERT_GE(trigger, 0);
  EXPECT_LT(trigger, completed);
  EXPECT_LT(completed, stopped);
}

TEST_F(TimerTest, StartingBelowTheTriggerFiresInsideTheCallAndTakesOneFrame) {
  int fired = 0;
  // The result is false although the callback has already run, so a caller cannot use it to learn
  // whether this overload fired.
  EXPECT_FALSE(mTimer->StartCountDownClock(1.0, Count(&fired), 2));
  EXPECT_EQ(fired, 1);
  EXPECT_DOUBLE_EQ(mTimer->GetElapsedT(), 1.0 - kFirstFrame);
  EXPECT_TRUE(mHost.log().Contains("[TimerHandler] Started Count Down Timer with time remaining: 0.75"));
}

TEST_F(TimerTest, ACountDownCallbackFiresOnceEvenWhenTimeIsAddedBack) {
  int fired = 0;
  mTimer->StartCountDownClock(1.0, Count(&fired), 0.5);  // 0.75 left
  mHost.Step(0.3125);
  EXPECT_EQ(fired, 1);
  mTimer->IncreaseTime(30);  // the player continued
  // The tick after the step left 0.4375; adding 30 gives 30.4375, and the tick inside IncreaseTime
  // takes 0.3125 again, which leaves 30.125. The value then passes 0.5 a second time, with no
  // callback left to run.
  EXPECT_GT(mTimer->GetElapsedT(), 30.0f);
  EXPECT_TRUE(mHost.RunUntil([&] { return !mTimer->IsActive(); }));
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ClearTimerEventDropsTheCountDownCallback) {
  int fired = 0;
  mTimer->StartCountDownClock(1.0, Count(&fired), 0.5);
  // 0.75 is left here, still above the trigger, so the callback is pending when it is dropped. The
  // count itself goes on to zero.
  mTimer->ClearTimerEvent();
  EXPECT_TRUE(mHost.RunUntil([&] { return !mTimer->IsActive(); }));
  EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, ACallbackStoredByTheCallbackIsClearedToo) {
  int second = 0;
  int first = 0;
  // The start call already leaves 0.25, which meets the trigger. The nested start leaves 0.25 as
  // well, above its own trigger of 0.125, so its callback is only stored and is then lost when the
  // first one has finished. Code that restarts the timer from its callback cannot rely on the new
  // callback.
  mTimer->StartCountDownClock(
      0.5,
      [&] {
        ++first;
        mTimer->StartCountDownClock(0.5, Count(&second), 0.125);
      },
      0.25);
  mHost.Step(0.25);  // 0.25 left: fires and restarts at 0.5 - 0.25
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(mHost.RunUntil([&] { return !mTimer->IsActive(); }));
  EXPECT_EQ(second, 0);
}

TEST_F(TimerTest, ATickCausedByTheCallbackDoesNotFireItAgain) {
  int fired = 0;
  mTimer->StartCountDownClock(
      2,
      [&] {
        ++fired;
        // Adding nothing to a running timer still ticks it. The value is 0.8125 when the callback
        // starts, so the nested tick is below the trigger too and would call this lambda again
        // from inside itself if the timer did not hold it back.
        mTimer->IncreaseTime(0);
      },
      1);
  for (int i = 0; i < 5; ++i) mHost.Step(0.3125);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, IncreaseTimeOnAStoppedTimerOnlyChangesTheValue) {
  int fired = 0;
  mTimer->StartCountDownClock(10, Count(&fired), 5);
  mTimer->StopTimer();
  const std::string shown = mPlain->text;
  // 9.75 - 8 leaves 1.75, below the trigger of 5, yet neither the label nor the callback reacts
  // while the timer is stopped.
  mTimer->IncreaseTime(-8);
  EXPECT_FLOAT_EQ(mTimer->GetElapsedT(), 10 - 0.25 - 8);
  EXPECT_EQ(mPlain->text, shown);
  EXPECT_EQ(fired, 0);
  mHost.Steps(3);
  EXPECT_FLOAT_EQ(mTimer->GetElapsedT(), 10 - 0.25 - 8) << "a stopped timer stands still";

  mTimer->UnpauseTimer();
  EXPECT_EQ(mPlain->text, "00:00:01:75");
  EXPECT_EQ(fired, 0) << "unpausing refreshes the label but does not tick";
  // The first tick after the pause finds 1.625 and makes up for the trigger that was passed while
  // the timer stood still.
  mHost.Step(0.125);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(mTimer->direction(), TimerHandler::TimerDirection::Decreaing);
}

TEST_F(TimerTest, IncreaseTimeOnARunningTimerAlsoTicksAtOnce) {
  mTimer->StartCountDownClock(2.25, nullptr, 0);  // 2.0 left
  mTimer->IncreaseTime(-0.5);
  // The added time is applied first and then one frame is taken off: 2.0 - 0.5 - 0.25 = 1.25. A
  // caller that adds time to a running timer gets slightly less than it asked for.
  EXPECT_FLOAT_EQ(mTimer->GetElapsedT(), 2.0 - 0.5 - kFirstFrame);
  EXPECT_EQ(mPlain->text, "00:00:01:25");
  mHost.Step(0.125);
  EXPECT_FLOAT_EQ(mTimer->GetElapsedT(), 1.125);
}

struct CountUpCase {
  const char* name;
  float trigger;
  std::vector<double> frames;
  int firesAfterFrame;
};

TEST_F(TimerTest, CountUpTriggers) {
  // Counting up starts from zero with no tick in the call: in the last row frame 0 gives 0.3125
  // and frame 1 gives 0.625, the first value past 0.5. Triggers of zero and below switch the
  // callback off, unlike in a count-down, where zero is a normal trigger.
  const CountUpCase cases[] = {
      {"default trigger never fires", -1, std::vector<double>(12, 0.3125), kNever},
      {"zero never fires", 0, std::vector<double>(5, 0.125), kNever},
      {"reaches the trigger exactly", 0.5, {0.125, 0.125, 0.25, 0.3125}, 2},
      {"passes the trigger", 0.5, {0.3125, 0.3125, 0.3125}, 1},
  };
  for (const CountUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    int fired = 0;
    int firedAt = kNever;
    int frame = kInCall;
    mTimer->StartTimer(c.trigger, [&] {
      ++fired;
      firedAt = frame;
    });
    for (frame = 0; frame < static_cast<int>(c.frames.size()); ++frame) {
      mHost.Step(c.frames[static_cast<size_t>(frame)]);
    }
    EXPECT_EQ(firedAt, c.firesAfterFrame);
    EXPECT_EQ(fired, c.firesAfterFrame == kNever ? 0 : 1);
    EXPECT_TRUE(mTimer->IsActive()) << "a count-up never stops by itself";
    mTimer->StopTimer();
  }
}

TEST_F(TimerTest, OnlyTheCallbackOfTheCurrentDirectionIsTested) {
  int countDown = 0;
  mTimer->StartCountDownClock(5, Count(&countDown), 4.5);
  // The restart counts up from zero, which is below the old trigger of 4.5. The count-down
  // callback would fire at once if it were tested in this direction.
  mTimer->StartTimer(-1, nullptr);
  mHost.Steps(30);
  EXPECT_EQ(countDown, 0);
  EXPECT_GT(mTimer->GetElapsedT(), 0.4f);
}

TEST_F(TimerTest, WholeSecondsLabel) {
  mTimer->TimerFormat = "%sss";
  mTimer->StartTimer(-1, nullptr);
  EXPECT_EQ(mPlain->text, "0");
  mHost.Step(0.33);
  mHost.Step(0.33);
  mHost.Step(0.33);
  EXPECT_EQ(mPlain->text, "0") << "0.99 s";
  // The sum goes from 0.99 to 1.0525; the text is cut, not rounded, so it changes only now.
  mHost.Step(0.0625);
  EXPECT_EQ(mPlain->text, "1");
}

TEST_F(TimerTest, LabelsGetThePlainAndTheMonospacedText) {
  // The extra 0.25 is used up by the tick in the start call, which leaves 3725.5 for the labels.
  mTimer->StartCountDownClock(3725.75, nullptr, 0);
  EXPECT_EQ(mPlain->text, "01:02:05:50");
  EXPECT_EQ(mRich->text, "01:02:05:50") << "MonoSpacing -1 adds no tags";
  mTimer->MonoSpacing = 35;
  mTimer->UpdateTimerLabel();
  EXPECT_EQ(mRich->text,
            "<mspace=35>01</mspace>:<mspace=35>02</mspace>:<mspace=35>05</mspace>:<mspace=35>50</mspace>");
  EXPECT_EQ(mPlain->text, "01:02:05:50");
  mTimer->SplitOnColins = false;
  mTimer->UpdateTimerLabel();
  EXPECT_EQ(mRich->text, "<mspace=35>01:02:05:50</mspace>");
}

TEST_F(TimerTest, MissingLabelsAreSkipped) {
  mTimer->TimerFeedbackLabel = nullptr;
  // This label is destroyed while the timer still refers to it, the other is simply null; the
  // count must run to its end in both cases.
  eng::Destroy(mRich);
  mHost.Step();
  int fired = 0;
  mTimer->StartCountDownClock(0.5, Count(&fired), 0);
  mHost.Steps(40);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ABadFormatIsReportedOnceAndLeavesTheLabel) {
  mTimer->TimerFormat = "hh:mm";
  mPlain->text = "before";
  mTimer->StartTimer(-1, nullptr);
  mHost.Steps(5);
  EXPECT_EQ(mPlain->text, "before");
  // The start and the five frames would each have a reason to report the format; a single line
  // keeps a wrong setting from flooding the log.
  EXPECT_EQ(mHost.log().Count("Cannot show the time with the format \"hh:mm\""), 1);
}

TEST_F(TimerTest, StopAndUnpauseKeepTheValueAndTheCallback) {
  int fired = 0;
  mTimer->StartTimer(1, Count(&fired));
  mHost.Step(0.25);
  mTimer->StopTimer();
  EXPECT_TRUE(mHost.log().Contains("[TimerHandler] Stopped Timer"));
  mHost.Steps(100);
  EXPECT_FLOAT_EQ(mTimer->GetElapsedT(), 0.25f);
  mTimer->UnpauseTimer();
  EXPECT_TRUE(mHost.log().Contains("[TimerHandler] Unpaused Timer"));
  mHost.Step(0.3125);
  mHost.Step(0.3125);
  EXPECT_EQ(fired, 0);
  // 0.25 + 0.3125 + 0.3125 is 0.875, and this frame brings the value to exactly 1.
  mHost.Step(0.125);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(mTimer->direction(), TimerHandler::TimerDirection::Increasing);
}

// --- count-down to a moment ----------------------------------------------

class TargetDateTest : public TimerTest {
 protected:
  TargetDateTest() {
    // Time moves only when the host steps, so a target made from the current time is still exact
    // when the timer reads the clock.
    eng::DateTime::SetWallClock([this] { return mHost.clock().WallClock(); });
    // The general date text has whole seconds; start on one so targets are exact.
    mHost.Step(1 - kFirstFrame);
  }
  // The clock function holds this fixture's pointer, so it has to be taken out before the fixture
  // is gone.
  ~TargetDateTest() override { eng::DateTime::SetWallClock(nullptr); }
  // Makes the target in the same text form that the timer parses.
  std::string InSeconds(double seconds) { return eng::DateTime::Now().AddSeconds(seconds).ToGeneralString(); }

  eng::ScopedTimeZone mZone{"America/Mexico_City"};
};

struct TargetCase {
  const char* name;
  double inSeconds;
  double trigger;
  // Tells whether the trigger moment has come, not whether the target has: 20 s before the target
  // with a trigger of 30 counts as reached, with 20 s still on the timer.
  bool reached;
  float remaining;
  const char* logged;
};

TEST_F(TargetDateTest, StartResults) {
  ASSERT_TRUE(mZone.ok());
  // The logged delay is the remaining time minus the trigger, held at zero: 90 - 30 gives 60, and
  // 20 - 30 gives 0. A moment in the past leaves 0 on the timer, not a negative value.
  const TargetCase cases[] = {
      {"in the future", 90, 30, false, 90, "[TimerHandler] Will trigger callback in 60"},
      {"within the trigger", 20, 30, true, 20, "[TimerHandler] Will trigger callback in 0"},
      {"right now", 0, 0, true, 0, "[TimerHandler] Currently passed target time, will auto trigger event"},
      {"in the past", -3600, 0, true, 0, "[TimerHandler] Currently passed target time, will auto trigger event"},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    mHost.log().Clear();
    const std::string target = InSeconds(c.inSeconds);
    EXPECT_EQ(mTimer->StartCountDownClock(target, nullptr, c.trigger), c.reached);
    EXPECT_FLOAT_EQ(mTimer->GetElapsedT(), c.remaining);
    EXPECT_TRUE(mHost.log().Contains(c.logged));
    EXPECT_TRUE(mHost.log().Contains("[TimerHandler] Started Count Down Timer with time remaining: "));
  }
}

TEST_F(TargetDateTest, APassedMomentFiresOnTheNextFrame) {
  int fired = 0;
  EXPECT_TRUE(mTimer->StartCountDownClock(InSeconds(-5), Count(&fired), 0));
  EXPECT_EQ(fired, 0) << "no tick inside the call";
  mHost.Step();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(mTimer->IsActive());
}

TEST_F(TargetDateTest, AnUnreadableDateCountsAsNoTimeLeft) {
  int fired = 0;
  // False here does not mean that the callback is dropped: the timer runs with zero seconds and
  // fires on the next frame, as for a passed moment.
  EXPECT_FALSE(mTimer->StartCountDownClock("tomorrow at noon", Count(&fired), 0));
  EXPECT_TRUE(mHost.log().Contains("[TimerHandler] failed to parse Count Down Timer, timer was set to 0 seconds"));
  EXPECT_EQ(mTimer->GetElapsedT(), 0.0f);
  mHost.Step();
  EXPECT_EQ(fired, 1);
}

TEST_F(TargetDateTest, CountsDownWithTheFrames) {
  int fired = 0;
  mTimer->StartCountDownClock(InSeconds(2), Count(&fired), 1);
  EXPECT_EQ(mPlain->text, "00:00:02:00");
  // With a trigger at 1 s left, the two runs check at about 1.1 and 0.9 s left, far enough from
  // the trigger that the frame length does not matter.
  mHost.RunFor(0.9);
  EXPECT_EQ(fired, 0);
  mHost.RunFor(0.2);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(mHost.RunUntil([&] { return !mTimer->IsActive(); }));
  EXPECT_EQ(fired, 1);
}

// --- text setter -----------------------------------------------------------

TEST(TimerTextSetter, WritesTheMonospacedText) {
  eng::TestHost host;
  eng::GameObject* object = host.CreateObject("BattleTimer");
  auto* setter = object->AddComponent<TimerTextSetter>();
  setter->SetValue(300);  // no label: nothing happens
  auto* label = object->AddComponent<eng::TextLabel>();
  setter->TimerLabel = label;

  setter->SetValue(300);
  EXPECT_EQ(label->text,
            "<mspace=35>00</mspace>:<mspace=35>00</mspace>:<mspace=35>05</mspace>:<mspace=35>00</mspace>");
  setter->MonoSpacing = 0;
  // The half second is cut, so 299.5 shows as 4:59, not 5:00.
  setter->SetValue(299.5f);
  EXPECT_EQ(label->text, "00:00:04:59");
  setter->TimerFormat = "m\\:ss";
  setter->SetValue(61);
  EXPECT_EQ(label->text, "1:01");
  // A failed format keeps the last good text, and the second of the two calls adds no further log
  // line.
  setter->TimerFormat = "bad";
  setter->SetValue(5);
  setter->SetValue(6);
  EXPECT_EQ(label->text, "1:01");
  EXPECT_EQ(host.log().Count("[TimerTextSetter] Cannot show the time"), 1);
}

}  // namespace
