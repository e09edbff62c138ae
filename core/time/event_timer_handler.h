// The show countdown on a screen: shows the time left to the show's start and
// fires the screen's threshold events once each as the start draws near.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/base/date_time.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// Reads the start time from the player-data store when created and after
// every refresh. Each threshold fires at most once in the component's life,
// even when a later refresh moves the start back. Main thread only.
class EventTimerHandler : public eng::Component {
 public:
  struct EventTimerCallback {
    // Fires when the seconds left to the start are at or below this.
    double t = 0;
    eng::BoundEvent<> callback;
    bool triggered = false;
  };

  eng::Ref<eng::TextLabel> TimerLabel;
  std::string TimerFormat = "dd\\:hh\\:mm\\:ss";
  int MonoSpacing = -1;
  bool SplitOnColins = true;
  std::vector<EventTimerCallback> callbacks;

  // Adds a threshold at `seconds` left with one bound listener (as the scene
  // builder does); returns its index in `callbacks`.
  int AddThreshold(double seconds, eng::BoundEvent<>::Function listener = {});

  // Takes over the store's start time when it reads; otherwise keeps the one
  // in use.
  void RefreshShowStartTime();
  // Fires, in list order, every entry at or above `timeLeft` that has not
  // fired yet (marked before it runs).
  void CheckTimerCallbacks(double timeLeft);

  bool hasStartTime() const { return mHasStartTime; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool mHasStartTime = false;
  eng::DateTime mShowStartTime;
  // Reused every frame, so the label costs no allocation.
  std::string mText;
  std::string mMonoText;
  std::string mBadFormat;
};
