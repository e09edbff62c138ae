// A label timer: counts up from zero or down to zero once per frame, shows
// its value on a label and fires a one-shot callback at a set time. The
// game-over buy-back countdown and the place-your-finger countdown use it.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// Main thread only. A new timer is stopped, counts up, holds 0 and has no
// callbacks. Each callback fires at most once per start and is cleared after
// it returns (a callback it stores meanwhile is cleared too); while it runs
// it is already taken off, so a tick it causes cannot fire it again.
class TimerHandler : public eng::Component {
 public:
  enum class TimerDirection { Increasing = 0, Decreaing = 1 };
  using TimerCallback = std::function<void()>;

  // Optional labels: the first gets the plain time text, the second the text
  // through the monospace rule.
  eng::Ref<eng::TextLabel> TimerFeedbackLabel;
  eng::Ref<eng::TextLabel> TimerFeedbackTMPLabel;
  // A duration pattern (see TimeText::FormatDuration) or "%sss".
  std::string TimerFormat = "hh\\:mm\\:ss\\:ff";
  int MonoSpacing = -1;
  bool SplitOnColins = true;

  // Counts up from 0; `onTimeReached` fires once the elapsed time reaches
  // `triggerSeconds` (never when that is 0 or less). Never stops by itself.
  void StartTimer(float triggerSeconds, TimerCallback onTimeReached);
  // Counts down to a local date and time in the device's general form. Returns
  // true when the remaining time is already at or below `triggerAtSeconds`
  // (or the moment has passed; the callback then fires on the next frame).
  // An unreadable text is logged and counts as no time left, returning false.
  bool StartCountDownClock(const std::string& targetDateTime, TimerCallback onCountDownReached,
                           double triggerAtSeconds);
  // Counts down from `secondsRemaining` and ticks once at once, so a value
  // already at or below the trigger fires inside this call. Returns false.
  bool StartCountDownClock(double secondsRemaining, TimerCallback onCountDownReached, double triggerAtSeconds);
  // Adds (or with a negative value takes off) seconds, then ticks once as a
  // frame does; on a stopped timer only the value changes.
  void IncreaseTime(double seconds);
  // Pauses, keeping the value, the direction and the callbacks.
  void StopTimer();
  void UnpauseTimer();
  // Drops the count-down callback.
  void ClearTimerEvent();
  bool IsActive() const { return mIsRunning; }
  // Seconds elapsed (count-up) or left (count-down).
  float GetElapsedT() const { return static_cast<float>(mElapsedTime); }
  TimerDirection direction() const { return mDirection; }
  // Writes the current value to the labels.
  void UpdateTimerLabel();

 protected:
  void Update() override { UpdateTimer(); }

 private:
  // One step by the frame time.
  void UpdateTimer();
  void SetTimerText(const std::string& text);

  TimerDirection mDirection = TimerDirection::Increasing;
  double mElapsedTime = 0;
  bool mIsRunning = false;
  double mTriggerCallbackAtSeconds = 0;
  TimerCallback mOnCountDownReached;
  float mTriggerAfterSeconds = -1;
  TimerCallback mOnTimeReached;

  // Reused every frame, so refreshing the labels does not allocate.
  std::string mText;
  std::string mMonoText;
  // The last pattern found bad, so it is reported once, not every frame.
  std::string mBadFormat;
};
