// Touch tracking, edges, grid fitting and battle samples of the local finger.
#include "gameplay/finger_tracker.h"

#include <cmath>
#include <string>

#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "gameplay/node_spawner.h"

namespace {

// The camera a touch area is seen through: its canvas's, or the main camera
// for an area outside any canvas.
const eng::Camera* CameraFor(const eng::GameObject& area) {
  if (auto* canvas = area.GetComponentInParent<eng::Canvas>()) return canvas->rootCanvas()->eventCamera();
  return eng::Camera::main();
}

}  // namespace

void FingerTracker::InitFingerTracker(std::function<void()> onFingerDown, std::function<void()> onFingerUp) {
  mOnFingerDown = std::move(onFingerDown);
  mOnFingerUp = std::move(onFingerUp);
}

void FingerTracker::AdjustFingerSprite(const NodeSpawner& grid) {
  const eng::Vec2 s = grid.StartPos;
  const eng::Vec2 e = grid.EndPos;
  const eng::Vec2 o = grid.PositionOffset;
  mHitBoxRangeX = {s.x, e.x};
  mHitBoxRangeY = {s.y, e.y};
  // The sprite's centre stays half an offset inside the hit box range. With a start of -300, an
  // end of 300 and an offset of 100 it moves between -250 and 250. Ranges are stored low end
  // first, as the clamps in TrackFingerPosition read them.
  mSpriteRangeX = {s.x + o.x / 2, e.x - o.x / 2};
  mSpriteRangeY = {s.y + o.y / 2, e.y - o.y / 2};
  mFingerSpriteSize = grid.GetSpriteSize(2);
  if (eng::GameObject* sprite = FingerPosTransform.get()) sprite->rectTransform().SetSizeDelta(mFingerSpriteSize);
}

std::vector<eng::Vec2> FingerTracker::GetCorners() const {
  if (!mIsTouching) return {};
  eng::Vec2 c = mFingerPos;
  // The corners follow the drawn sprite, so near the border they use its narrower range, not the
  // finger's own position.
  if (const eng::GameObject* sprite = FingerPosTransform.get()) c = sprite->rectTransform().localPosition().xy();
  // A sprite 200 wide puts its corners 58 units to either side of the centre.
  const eng::Vec2 k{mFingerSpriteSize.x * PositionAnimationScale, mFingerSpriteSize.y * PositionAnimationScale};
  return {c + eng::Vec2(k.x, k.y), c + eng::Vec2(k.x, -k.y), c + eng::Vec2(-k.x, -k.y), c + eng::Vec2(-k.x, k.y)};
}

void FingerTracker::SetFingerState(FingerState state) {
  mFingerState = state;
  eng::Log::Info(std::string("Force set finger state to: ") + FingerStateName(state));
}

void FingerTracker::Update() {
  // While inactive, the touch flag, state and position all keep their last values.
  if (!mIsActive) return;
  // Position goes first so that the edge actions already see this frame's touch and location.
  TrackFingerPosition();
  UpdateFingerState();
}

void FingerTracker::TrackFingerPosition() {
  const eng::Vec2 p = eng::Input::mousePosition().xy();
  eng::GameObject* area = FingerArea.get();
  const eng::Camera* camera = area ? CameraFor(*area) : eng::Camera::main();
  mInsideFingerArea = true;
  if (mRestrictToFingerArea && area) {
    mInsideFingerArea = eng::RectTransformUtility::RectangleContainsScreenPoint(area->rectTransform(), p, camera);
  }
  // With no area to convert into, the screen point itself serves as the position.
  eng::Vec2 local = p;
  if (area) eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(area->rectTransform(), p, camera, local);
  // A second touch counts as lifting the finger: the flag drops and UpdateFingerState reports the
  // Up edge.
  mIsTouching = eng::Input::touchCount() < 2 && eng::Input::GetMouseButton(0) && mInsideFingerArea;
  // This compares the raw point with the clamped one, so a pointer held at 350 against a limit of
  // 300 passes each frame and writes 300 again. The position follows the pointer even when nothing
  // is pressed.
  if (!(local == mFingerPos)) {
    mFingerPos = {eng::Clamp(local.x, mHitBoxRangeX.x, mHitBoxRangeX.y),
                  eng::Clamp(local.y, mHitBoxRangeY.x, mHitBoxRangeY.y)};
    if (eng::GameObject* box = FingerHitBoxTransform.get()) {
      box->rectTransform().SetLocalPosition(eng::Vec3(mFingerPos, 0));
    }
    const eng::Vec2 spritePos{eng::Clamp(mFingerPos.x, mSpriteRangeX.x, mSpriteRangeX.y),
                              eng::Clamp(mFingerPos.y, mSpriteRangeY.x, mSpriteRangeY.y)};
    if (eng::GameObject* sprite = FingerPosTransform.get()) {
      sprite->rectTransform().SetLocalPosition(eng::Vec3(spritePos, 0));
    }
  }
  if (eng::Image* feedback = FingerFeedback.get(); feedback && feedback->enabled() != mIsTouching) {
    feedback->SetEnabled(mIsTouching);
  }
}

void FingerTracker::UpdateFingerState() {
  if (mIsTouching && mFingerState != FingerState::Pressed) {
    OnFingerPressed();
  } else if (!mIsTouching && mFingerState == FingerState::Pressed) {
    // The state changes before the action runs, so the action reads Up, and a state it forces
    // through SetFingerState is not overwritten.
    mFingerState = FingerState::Up;
    mIsTouching = false;
    if (mOnFingerUp) mOnFingerUp();
  }
}

void FingerTracker::OnFingerPressed() {
  eng::Log::Info("StartedTrackingFinger");
  mFingerState = FingerState::Pressed;
  mInsideFingerArea = true;
  // Set before the action, so a position asked for inside it is the real one and not kOffGrid,
  // even when this method is called directly.
  mIsTouching = true;
  if (mOnFingerDown) mOnFingerDown();
}

PlayerPositionMsg FingerTracker::UpdateAndGetNetworkMsg() {
  // Nothing is recorded while off, so the first sample after a pause measures time and distance
  // across the whole gap.
  if (!RecordFingerInput) return PlayerPositionMsg{};
  const float now = static_cast<float>(eng::Time::realtimeSinceStartup());
  // The first sample measures against itself: distance, interval and speed all come out as 0.
  if (mLastMsgTime == -1) {
    mLastMsgTime = now;
    mLastMsgPos = mFingerPos;
  }
  const float d = eng::Vec2::Distance(mLastMsgPos, mFingerPos);
  const float dt = now - mLastMsgTime;
  mLastMsgTime = now;
  mLastMsgPos = mFingerPos;
  // Moving 30 units in 0.1 s gives 300; two calls at the same instant give 0 instead of a division
  // by zero.
  mSpeed = dt == 0 ? 0 : d / dt;
  mMsgDeltaT = dt;
  PlayerPositionMsg msg;
  msg.s = mSpeed;
  msg.t = dt < 0 ? 0 : dt;
  // The sent position drops its fraction towards zero, -12.7 becoming -12, while the speed above
  // used the full values.
  msg.x = std::trunc(mFingerPos.x);
  msg.y = std::trunc(mFingerPos.y);
  return msg;
}
