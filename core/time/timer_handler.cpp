// Label timers for the countdowns and the stopwatch-style counters.
#include "core/time/timer_handler.h"

#include <algorithm>
#include <charconv>

#include "core/time/time_text.h"
#include "engine/base/date_time.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/scene/time.h"

namespace {

std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

// Runs a one-shot callback and leaves it cleared, whatever it stores meanwhile.
void FireOnce(TimerHandler::TimerCallback& slot) {
  TimerHandler::TimerCallback callback = std::move(slot);
  // A moved-from std::function may still hold something, so the slot is emptied explicitly before
  // the call.
  slot = nullptr;
  callback();
  slot = nullptr;
}

}  // namespace

// A count-down callback from an earlier start is kept, but count-up ticks do not look at it.
void TimerHandler::StartTimer(float triggerSeconds, TimerCallback onTimeReached) {
  eng::Log::Info("[TimerHandler] Started Timer");
  mDirection = TimerDirection::Increasing;
  mElapsedTime = 0;
  mTriggerAfterSeconds = triggerSeconds;
  mIsRunning = true;
  mOnTimeReached = std::move(onTimeReached);
  UpdateTimerLabel();
}

bool TimerHandler::StartCountDownClock(const std::string& targetDateTime, TimerCallback onCountDownReached,
                                       double triggerAtSeconds) {
  // Zero stays in place when the text cannot be read or the moment has passed, so the next tick
  // finds the countdown at its end.
  mElapsedTime = 0;
  mTriggerCallbackAtSeconds = triggerAtSeconds;
  mIsRunning = true;
  mDirection = TimerDirection::Decreaing;
  mOnCountDownReached = std::move(onCountDownReached);

  bool reached = false;
  const std::optional<eng::DateTime> target = eng::DateTime::ParseGeneral(targetDateTime);
  if (!target) {
    eng::Log::Warning("[TimerHandler] failed to parse Count Down Timer, timer was set to 0 seconds");
  } else {
    const double remaining = target->SecondsSince(eng::DateTime::Now());
    if (remaining > 0) {
      mElapsedTime = remaining;
      eng::Log::Info("[TimerHandler] Will trigger callback in " +
                     FloatText(static_cast<float>(std::max(0.0, remaining - triggerAtSeconds))));
      // With 30 seconds left and a trigger at 5 this is false and the callback is due in 25
      // seconds; with a trigger at 30 it is true at once.
      reached = remaining <= triggerAtSeconds;
    } else {
      eng::Log::Info("[TimerHandler] Currently passed target time, will auto trigger event");
      reached = true;
    }
  }
  eng::Log::Info("[TimerHandler] Started Count Down Timer with time remaining: " + eng::FormatInvariant(mElapsedTime));
  // Just the label is drawn here, without a tick, so the callback does not run inside this call
  // even when `reached` is true.
  UpdateTimerLabel();
  return reached;
}

bool TimerHandler::StartCountDownClock(double secondsRemaining, TimerCallback onCountDownReached,
                                       double triggerAtSeconds) {
  mTriggerCallbackAtSeconds = triggerAtSeconds;
  mIsRunning = true;
  mDirection = TimerDirection::Decreaing;
  mElapsedTime = secondsRemaining;
  mOnCountDownReached = std::move(onCountDownReached);
  // All fields must be set before this tick, because it may run the callback and stop the timer.
  // It also takes off one frame time, so 10 seconds with a 0.02 second frame leaves 9.98.
  UpdateTimer();
  eng::Log::Info("[TimerHandler] Started Count Down Timer with time remaining: " + eng::FormatInvariant(mElapsedTime));
  return false;
}

void TimerHandler::IncreaseTime(double seconds) {
  // The value changes before UpdateTimer checks whether the timer runs, which is why a stopped
  // timer takes the change too, though its label is not redrawn.
  mElapsedTime += seconds;
  UpdateTimer();
}

void TimerHandler::StopTimer() {
  mIsRunning = false;
  eng::Log::Info("[TimerHandler] Stopped Timer");
}

void TimerHandler::UnpauseTimer() {
  mIsRunning = true;
  // Catches the label up with any IncreaseTime made while the timer was stopped.
  UpdateTimerLabel();
  eng::Log::Info("[TimerHandler] Unpaused Timer");
}

// The clock itself goes on and still stops at zero; the count-up callback is not touched.
void TimerHandler::ClearTimerEvent() { mOnCountDownReached = nullptr; }

void TimerHandler::UpdateTimer() {
  if (!mIsRunning) return;
  const double frameTime = eng::Time::deltaTime();
  if (mDirection == TimerDirection::Decreaing) {
    mElapsedTime = std::max(0.0, mElapsedTime - frameTime);
    UpdateTimerLabel();
    // The trigger may lie above zero: at 5 the callback fires on the first tick that leaves 5
    // seconds or less, and the clock then runs on to zero. A negative trigger is not reached,
    // since the value is held at zero or more.
    if (mElapsedTime <= mTriggerCallbackAtSeconds && mOnCountDownReached) {
      eng::Log::Info(
          "[TimerHandler] mElapsedTime < mTriggerCallbackAtSeconds Will Trigger Count down Clock callback on "
          "gameObject " +
          gameObject().name());
      FireOnce(mOnCountDownReached);
    }
    // Tested after the callback and on the value it left, so a countdown it restarted with time
    // remaining is not stopped here.
    if (mElapsedTime <= 0) {
      eng::Log::Info("[TimerHandler] Completed Count down Clock");
      StopTimer();
    }
    return;
  }
  mElapsedTime += frameTime;
  UpdateTimerLabel();
  if (mOnTimeReached && mTriggerAfterSeconds > 0 && mElapsedTime >= mTriggerAfterSeconds) FireOnce(mOnTimeReached);
}

void TimerHandler::UpdateTimerLabel() {
  if (!TimeText::FormatTimer(mElapsedTime, TimerFormat, mText)) {
    // On a bad pattern the labels keep their last text. Changing to a different bad pattern is
    // logged again, because the comparison is with the last one reported.
    if (mBadFormat != TimerFormat) {
      mBadFormat = TimerFormat;
      eng::Log::Error("[TimerHandler] Cannot show the time with the format \"" + TimerFormat + "\" on gameObject " +
                      gameObject().name());
    }
    return;
  }
  SetTimerText(mText);
}

void TimerHandler::SetTimerText(const std::string& text) {
  if (eng::TextLabel* label = TimerFeedbackLabel.get()) label->text = text;
  if (eng::TextLabel* label = TimerFeedbackTMPLabel.get()) {
    // With the default MonoSpacing of -1 the text passes through without tags, and both labels
    // show the same.
    TimeText::Monospace(text, MonoSpacing, SplitOnColins, mMonoText);
    label->text = mMonoText;
  }
}
