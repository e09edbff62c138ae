// The opponent finger's queue of targets, its travel and its drawing.
#include "gameplay/network_finger_renderer.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "gameplay/node_spawner.h"

// Plays back the opponent's finger from lists of samples. A list raised here reaches
// AddToTargetQue on each renderer registered between Awake and OnDestroy, and becomes its queue.
// Update advances the finger through NextPosition, draws it, and passes the next sample to
// SetTargetPosition once the current target is reached. Movement uses the unclamped position; the
// ranges from SetupTracker limit only what is drawn.
void NetworkFingerRenderer::ParsePlayerInput(const std::string& json) { OnRecievedPlayerInput.Raise(json); }

void NetworkFingerRenderer::Awake() {
  OnRecievedPlayerInput.Add(this, &NetworkFingerRenderer::AddToTargetQue);
}

void NetworkFingerRenderer::OnDestroy() {
  // The event is static and outlives this component, so a handler left registered would be called
  // on a destroyed object.
  OnRecievedPlayerInput.Remove(this, &NetworkFingerRenderer::AddToTargetQue);
}

void NetworkFingerRenderer::AddToTargetQue(const std::string& json) {
  if (json.empty()) return;
  std::string error;
  auto list = PlayerPositionMsg::ListFromJsonText(json, &error);
  if (!list) {
    eng::Log::Warning("[NetworkFingerTracker] Unable to parse player position data: " + error);
    return;
  }
  // A point that is no finite number cannot be drawn or lit; the rest of the
  // list still is the opponent's path.
  std::erase_if(*list, [](const PlayerPositionMsg& m) { return !std::isfinite(m.x) || !std::isfinite(m.y); });
  if (list->empty()) return;
  // Replacing instead of appending drops samples not yet visited, so the finger cannot fall
  // further behind with each list.
  mTargetQueue = std::move(*list);
}

void NetworkFingerRenderer::SetupTracker(const NodeSpawner& grid) {
  const eng::Vec2 s = grid.StartPos;
  const eng::Vec2 e = grid.EndPos;
  const eng::Vec2 o = grid.PositionOffset;
  // In a range, x is the lower limit and y the upper. A grid from -300 to 300 with an offset of
  // 100 gives -250 to 250.
  mRangeX = {s.x + o.x / 2, e.x - o.x / 2};
  mRangeY = {s.y + o.y / 2, e.y - o.y / 2};
  mFingerSize = grid.GetSpriteSize(2);
  if (eng::GameObject* sprite = FingerPosTransform.get()) sprite->rectTransform().SetSizeDelta(mFingerSize);
  if (eng::Image* image = FingerSprite.get()) image->SetEnabled(true);
}

eng::Vec2 NetworkFingerRenderer::drawnPosition() const {
  if (const eng::GameObject* sprite = FingerPosTransform.get()) {
    const eng::Vec3 p = sprite->rectTransform().localPosition();
    return {p.x, p.y};
  }
  return {eng::Clamp(mCurrentPos.x, mRangeX.x, mRangeX.y), eng::Clamp(mCurrentPos.y, mRangeY.x, mRangeY.y)};
}

std::vector<eng::Vec2> NetworkFingerRenderer::GetCorners() const {
  const eng::Vec2 c = drawnPosition();
  // With the default size of 200 the corners lie 58 units from the centre on each axis.
  const eng::Vec2 k{mFingerSize.x * kCornerScale, mFingerSize.y * kCornerScale};
  return {c + eng::Vec2{k.x, k.y}, c + eng::Vec2{k.x, -k.y}, c + eng::Vec2{-k.x, -k.y}, c + eng::Vec2{-k.x, k.y}};
}

void NetworkFingerRenderer::SetTargetPosition(const PlayerPositionMsg& sample) {
  mMoveDuration = sample.t;
  mTargetPos = {sample.x, sample.y};
  mMoveProgress = 0;
  mMoveSpeed = kDefaultMoveSpeed;
  // The move starts from where the finger is now and keeps that start throughout, so progress
  // blends evenly along a straight line.
  mStartPos = mCurrentPos;
}

eng::Vec2 NetworkFingerRenderer::NextPosition(float dt) {
  if (SelectedMovement == MovementType::Speed) {
    const eng::Vec2 p = eng::MoveTowards(mCurrentPos, mTargetPos, dt * mMoveSpeed);
    return eng::Vec2::Distance(p, mTargetPos) <= kSnapDistance ? mTargetPos : p;
  }
  // A duration that is no positive finite number makes the finger jump.
  if (!(mMoveDuration > 0) || !std::isfinite(mMoveDuration)) {
    mMoveProgress = 1;
  } else {
    // Progress is a fraction of the sample's duration: at 0.25 s, a frame of 0.05 s adds 0.2, so
    // the move takes about five frames.
    mMoveProgress = std::min(1.0f, mMoveProgress + dt / mMoveDuration);
  }
  // Exactly on the target at the end, so the next target is taken; a blend
  // at 1 can miss it by a rounding step.
  return mMoveProgress >= 1 ? mTargetPos : eng::Lerp(mStartPos, mTargetPos, mMoveProgress);
}

void NetworkFingerRenderer::Update() {
  mCurrentPos = NextPosition(static_cast<float>(eng::Time::deltaTime()));
  if (eng::GameObject* sprite = FingerPosTransform.get()) {
    const eng::Vec3 old = sprite->rectTransform().localPosition();
    sprite->rectTransform().SetLocalPosition(eng::Vec3(eng::Clamp(mCurrentPos.x, mRangeX.x, mRangeX.y),
                                                       eng::Clamp(mCurrentPos.y, mRangeY.x, mRangeY.y), old.z));
  }
  // Exact comparison works because NextPosition returns the target itself on arrival. Both points
  // begin at zero, so the first queued sample is taken without a wait. With an empty queue the
  // finger rests.
  if (mCurrentPos == mTargetPos && !mTargetQueue.empty()) {
    SetTargetPosition(mTargetQueue.front());
    mTargetQueue.erase(mTargetQueue.begin());
  }
}
