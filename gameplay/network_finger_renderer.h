// The opponent's finger on the battle screen: the samples the relay hands
// over become a queue of targets the finger sprite travels through, and the
// grid reads where the finger is and where its grip corners lie.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "gameplay/player_position_msg.h"

class NodeSpawner;

// How the finger travels between targets.
enum class MovementType : int {
  Time = 0,   // arrives in the sample's t seconds
  Speed = 1,  // a fixed speed, snapping once close
};

// Receives one JSON list of samples as text.
using PlayerInputHandler = std::function<void(const std::string&)>;

// A component of the battle screen. Every renderer alive hears every list
// raised through ParsePlayerInput, from the moment its object exists until it
// is destroyed. Main thread only.
class NetworkFingerRenderer : public eng::Component {
 public:
  static constexpr float kDefaultMoveSpeed = 900;
  static constexpr float kSnapDistance = 50;
  static constexpr float kCornerScale = 0.29f;

  static inline eng::Event<const std::string&> OnRecievedPlayerInput;

  // Scene fields.
  eng::Ref<eng::GameObject> FingerPosTransform;
  eng::Ref<eng::Image> FingerSprite;
  MovementType SelectedMovement = MovementType::Time;

  // Hands a list to every renderer.
  static void ParsePlayerInput(const std::string& json);

  // Replaces the queue with the list's samples; an empty list, an empty text
  // or an unreadable one leaves it as it is. Samples whose x or y is not a
  // finite number are dropped. The move in progress is never cut short.
  void AddToTargetQue(const std::string& json);
  // Fits the clamp ranges and the sprite to a built grid and shows the sprite.
  void SetupTracker(const NodeSpawner& grid);
  // The finger's position, not clamped.
  eng::Vec2 GetPlayerPosition() const { return mCurrentPos; }
  // The four grip corners around the drawn (clamped) point; never empty.
  std::vector<eng::Vec2> GetCorners() const;
  void SetTargetPosition(const PlayerPositionMsg& sample);

  const std::vector<PlayerPositionMsg>& targetQueue() const { return mTargetQueue; }
  eng::Vec2 targetPos() const { return mTargetPos; }
  eng::Vec2 rangeX() const { return mRangeX; }
  eng::Vec2 rangeY() const { return mRangeY; }
  eng::Vec2 fingerSize() const { return mFingerSize; }
  // The drawn point (the sprite's local position).
  eng::Vec2 drawnPosition() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Vec2 NextPosition(float dt);

  eng::Vec2 mCurrentPos{};
  eng::Vec2 mStartPos{};
  eng::Vec2 mTargetPos{};
  float mMoveDuration = 0.25f;
  float mMoveProgress = 0;
  float mMoveSpeed = 1;
  eng::Vec2 mRangeX{-300, 300};
  eng::Vec2 mRangeY{-480, 480};
  eng::Vec2 mFingerSize{200, 200};
  std::vector<PlayerPositionMsg> mTargetQueue;
};
