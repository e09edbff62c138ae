// Keeps the show's phase, start time and switches current while a screen is
// open, by asking the backend for the show status at the server's pace.
#pragma once

#include "engine/scene/component.h"

// Polls from its first frame until destroyed; the first poll comes one
// interval after the start. Polls do not wait for earlier replies. Main
// thread only.
class ShowEventPinger : public eng::Component {
 public:
  // The random part added to the server's poll rate, in seconds.
  static constexpr float kJitterSeconds = 10.0f;

  float pingTimer() const { return mPingTimer; }
  float pingInterval() const { return mPingInterval; }

 protected:
  void Start() override;
  void Update() override;

 private:
  static float DrawInterval();

  float mPingTimer = 0;
  float mPingInterval = 30;
};
