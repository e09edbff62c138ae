// The show countdown and its thresholds.
#include "core/time/event_timer_handler.h"

#include <algorithm>

#include "core/data/player_data_manager.h"
#include "core/time/time_text.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"

// Counts down to the show's start, taken from the player-data store on Awake and again on each
// refresh. Every Update turns the remaining seconds into label text and then passes them to
// CheckTimerCallbacks, which fires thresholds even when no label is set. Nothing runs until a
// start time has been read.
int EventTimerHandler::AddThreshold(double seconds, eng::BoundEvent<>::Function listener) {
  EventTimerCallback& entry = callbacks.emplace_back();
  entry.t = seconds;
  if (listener) entry.callback.AddPersistentListener(this, std::move(listener));
  return static_cast<int>(callbacks.size()) - 1;
}

void EventTimerHandler::Awake() {
  PlayerDataManager::OnRefreshData.Add(this, &EventTimerHandler::RefreshShowStartTime);
  RefreshShowStartTime();
}

void EventTimerHandler::OnDestroy() {
  PlayerDataManager::OnRefreshData.Remove(this, &EventTimerHandler::RefreshShowStartTime);
}

void EventTimerHandler::RefreshShowStartTime() {
  const std::string text = PlayerDataManager::GetShowStartTime();
  const std::optional<eng::DateTime> start = eng::DateTime::ParseGeneral(text);
  if (!start) {
    eng::Log::Warning("[EventTimerHandler] Cannot read the show start time \"" + text + "\"; keeping the one in use");
    return;
  }
  mShowStartTime = *start;
  mHasStartTime = true;
}

void EventTimerHandler::Update() {
  if (!mHasStartTime) return;
  // Held at zero once the start has passed, so a threshold of 0 fires then and a negative one is
  // never reached from here.
  const double timeLeft = std::max(0.0, mShowStartTime.SecondsSince(eng::DateTime::Now()));
  if (eng::TextLabel* label = TimerLabel.get()) {
    if (TimeText::FormatDuration(timeLeft, TimerFormat, mText)) {
      TimeText::Monospace(mText, MonoSpacing, SplitOnColins, mMonoText);
      if (label->text != mMonoText) label->text = mMonoText;
    } else if (mBadFormat != TimerFormat) {
      // Remembering the rejected format logs it once instead of every frame.
      mBadFormat = TimerFormat;
      eng::Log::Error("[EventTimerHandler] Cannot show the time with the format \"" + TimerFormat +
                      "\" on gameObject " + gameObject().name());
    }
  }
  CheckTimerCallbacks(timeLeft);
}

void EventTimerHandler::CheckTimerCallbacks(double timeLeft) {
  // By index: a listener may add thresholds, which can move the vector.
  for (size_t i = 0; i < callbacks.size(); ++i) {
    // With t = 60, 60.2 seconds left is skipped and 59.8 fires. Thresholds already passed at the
    // first check all fire in that same call.
    if (callbacks[i].triggered || callbacks[i].t < timeLeft) continue;
    callbacks[i].triggered = true;
    // Invokes a copy, since a listener that adds thresholds may reallocate the vector holding the
    // original.
    eng::BoundEvent<> event = callbacks[i].callback;
    event.Invoke();
  }
}
