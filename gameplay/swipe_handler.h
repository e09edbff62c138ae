// Recognises swipes up, down, left and right from the frame's touches and
// calls the callback the scene bound for each direction.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/base/math.h"

// Every touch of a frame moves one shared start and end point: a touch that
// begins sets both, a move (unless DetectSwipeOnlyAfterRelease) or an end
// sets the end and tests the travel. A swipe needs more than SwipeThresold
// pixels along the dominant axis, strictly more than along the other; after
// one the start moves to the end, so a long drag reports one swipe for every
// further stretch. Main thread only.
class SwipeHandler : public eng::Component {
 public:
  bool DetectSwipeOnlyAfterRelease = false;
  float SwipeThresold = 20;
  eng::BoundEvent<> SwipeUpCallback;
  eng::BoundEvent<> SwipeDownCallback;
  eng::BoundEvent<> SwipeRightCallback;
  eng::BoundEvent<> SwipeLeftCallback;

  float VerticalDistance() const;
  float HorizontalDistance() const;

  void OnSwipeUp();
  void OnSwipeDown();
  void OnSwipeRight();
  void OnSwipeLeft();

 protected:
  void Update() override;

 private:
  void DetectSwipe();

  eng::Vec2 mEndPos{0, 0};
  eng::Vec2 mStartPos{0, 0};
};
