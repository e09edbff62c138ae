// Raises an event at a fixed period, for screens that redraw or poll on
// their own.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"

// Main thread only. A frame longer than the period raises once; the
// overshoot is dropped.
class RefreshAfterSeconds : public eng::Component {
 public:
  float RefreshRate = 30;
  eng::BoundEvent<> OnRefresh;

  // An inactive component stops counting; its time so far is kept.
  void SetActive(bool active) { mIsActive = active; }
  float timer() const { return mTimer; }

 protected:
  void Update() override;

 private:
  float mTimer = 0;
  bool mIsActive = true;
};
