// The player's single touch turned into the game's finger: whether it is
// down, where it is on the grid (clamped to the node range), where its sprite
// and hit box are drawn, the four corners the nodes reach for, and the
// position samples a battle sends to the opponent.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/base/math.h"
#include "gameplay/finger_state.h"
#include "gameplay/player_position_msg.h"

class NodeSpawner;

// A component of the game screens. Inactive at creation; while active it
// tracks once a frame and reports the Up -> Pressed and Pressed -> Up edges
// to the actions it was given. Main thread only.
class FingerTracker : public eng::Component {
 public:
  // Fraction of the sprite size at which the corners lie from its centre.
  static constexpr float PositionAnimationScale = 0.29f;
  // Where the finger is reported while nothing touches: far off the grid.
  static constexpr eng::Vec2 kOffGrid{-10000, -10000};

  // Positions are in FingerArea's local units.
  eng::Ref<eng::GameObject> FingerArea;
  eng::Ref<eng::GameObject> FingerPosTransform;
  eng::Ref<eng::GameObject> FingerHitBoxTransform;
  eng::Ref<eng::Image> FingerFeedback;
  bool RecordFingerInput = false;

  // Replaces the two edge actions.
  void InitFingerTracker(std::function<void()> onFingerDown, std::function<void()> onFingerUp);
  void SetActive(bool active) { mIsActive = active; }
  bool IsActive() const { return mIsActive; }
  // Fits the ranges and the sprite size to a built grid.
  void AdjustFingerSprite(const NodeSpawner& grid);
  // The clamped position while touching, else kOffGrid.
  eng::Vec2 GetFingerPosition() const { return mIsTouching ? mFingerPos : kOffGrid; }
  // The sprite's four corners while touching (a fresh list), else empty.
  std::vector<eng::Vec2> GetCorners() const;
  eng::GameObject* GetFingerHitBox() const { return FingerHitBoxTransform.get(); }
  FingerState GetFingerState() const { return mFingerState; }
  // Changes the state without an edge (the next active frame reports the
  // edge back to what the touch says), and logs it.
  void SetFingerState(FingerState state);
  // One sample for the battle link; defaults when RecordFingerInput is off.
  PlayerPositionMsg UpdateAndGetNetworkMsg();

  void TrackFingerPosition();
  void UpdateFingerState();
  void OnFingerPressed();

  bool isTouching() const { return mIsTouching; }
  eng::Vec2 hitBoxRangeX() const { return mHitBoxRangeX; }
  eng::Vec2 hitBoxRangeY() const { return mHitBoxRangeY; }
  eng::Vec2 spriteRangeX() const { return mSpriteRangeX; }
  eng::Vec2 spriteRangeY() const { return mSpriteRangeY; }
  eng::Vec2 fingerSpriteSize() const { return mFingerSpriteSize; }

 protected:
  void Update() override;

 private:
  FingerState mFingerState = FingerState::Up;
  bool mInsideFingerArea = false;
  bool mIsTouching = false;
  eng::Vec2 mFingerPos{};
  std::function<void()> mOnFingerDown;
  std::function<void()> mOnFingerUp;
  eng::Vec2 mHitBoxRangeX{-300, 300};
  eng::Vec2 mHitBoxRangeY{-480, 480};
  eng::Vec2 mSpriteRangeX{-300, 300};
  eng::Vec2 mSpriteRangeY{-480, 480};
  eng::Vec2 mFingerSpriteSize{200, 200};
  bool mIsActive = false;
  bool mRestrictToFingerArea = false;
  float mLastMsgTime = -1;
  float mSpeed = 0;
  float mMsgDeltaT = 0;
  eng::Vec2 mLastMsgPos{};
};
