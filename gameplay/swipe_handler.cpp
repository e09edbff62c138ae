// Swipe recognition from the touches of each frame.
#include "gameplay/swipe_handler.h"

#include <cmath>

#include "engine/ui/input.h"
#include "engine/base/log.h"

// Turns touch phases into a start and an end point, and the travel between them into one callback
// for the dominant axis. Update moves the points and calls DetectSwipe, which measures them and
// picks a direction. Both points outlive the frame, so a drag can build up over many frames until
// it passes the threshold.
void SwipeHandler::Update() {
  const int count = eng::Input::touchCount();
  for (int i = 0; i < count; ++i) {
    const eng::Touch touch = eng::Input::GetTouch(i);
    switch (touch.phase) {
      case eng::TouchPhase::Began:
        mStartPos = touch.position;
        mEndPos = touch.position;
        break;
      case eng::TouchPhase::Moved:
        if (DetectSwipeOnlyAfterRelease) break;
        mEndPos = touch.position;
        DetectSwipe();
        break;
      case eng::TouchPhase::Ended:
        mEndPos = touch.position;
        DetectSwipe();
        break;
      case eng::TouchPhase::Stationary:
      case eng::TouchPhase::Canceled:
        break;
    }
  }
}

void SwipeHandler::DetectSwipe() {
  const float dy = mEndPos.y - mStartPos.y;
  const float dx = mEndPos.x - mStartPos.x;
  // At the default threshold of 20, travel of 30 across and 25 up fails here, since 25 is not
  // above 30, and reports a right swipe below. Equal travel on both axes reports nothing and keeps
  // the start, so further movement can still decide.
  if (VerticalDistance() > SwipeThresold && VerticalDistance() > HorizontalDistance()) {
    if (dy > 0) {
      OnSwipeUp();
    } else if (dy < 0) {
      OnSwipeDown();
    }
    mStartPos = mEndPos;
  } else if (HorizontalDistance() > SwipeThresold && HorizontalDistance() > VerticalDistance()) {
    if (dx > 0) {
      OnSwipeRight();
    } else if (dx < 0) {
      OnSwipeLeft();
    }
    mStartPos = mEndPos;
  }
}

float SwipeHandler::VerticalDistance() const { return std::abs(mEndPos.y - mStartPos.y); }

float SwipeHandler::HorizontalDistance() const { return std::abs(mEndPos.x - mStartPos.x); }

void SwipeHandler::OnSwipeUp() {
  eng::Log::Info("Swipe UP");
  SwipeUpCallback.Invoke();
}

void SwipeHandler::OnSwipeDown() {
  eng::Log::Info("Swipe Down");
  SwipeDownCallback.Invoke();
}

void SwipeHandler::OnSwipeRight() {
  eng::Log::Info("Swipe Right");
  SwipeRightCallback.Invoke();
}

void SwipeHandler::OnSwipeLeft() {
  eng::Log::Info("Swipe Left");
  SwipeLeftCallback.Invoke();
}
