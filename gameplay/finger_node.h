// One node of the 7 by 10 play field: lit by the finger (or by either finger
// in a battle), drawing a grip line to the finger's nearest corner, and
// coloured by what the items do to it (warned or hit).
#pragma once

#include <memory>
#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/base/gradient.h"
#include "engine/ui/image.h"
#include "engine/base/math.h"
#include "engine/render/sprite.h"
#include "gameplay/warning_registry.h"

enum class NodeState { Default = 0, ItemWarning = 1, ItemHit = 2 };

// A component on each node object, set up by the grid. Main thread only; the
// grid calls its per-frame steps in a fixed order (see NodeSpawner).
class FingerNode : public eng::Component {
 public:
  static constexpr float kGripShrinkPerSecond = 300;

  // Set on the node template.
  std::vector<eng::Ref<eng::Image>> HighlightImages;
  eng::Ref<eng::GameObject> NodeHitbox;
  eng::Color IdleColor{1, 1, 1, 0};
  eng::Color WeaponColor{1, 1, 1, 0};
  eng::Color WeaponHighlightColor{1, 1, 1, 1};
  // 0 = own finger, 1 = the other finger; the grid's gradient after set-up.
  std::shared_ptr<eng::Gradient> PlayerGradient = std::make_shared<eng::Gradient>();
  eng::Ref<eng::GameObject> PlayerOneInput;
  eng::Ref<eng::GameObject> PlayerTwoInput;
  bool EnableSpriteSwap = false;
  eng::SpriteHandle DefaultSprite;
  eng::SpriteHandle WeaponSprite;

  static inline bool sGripAnimationEnabled = true;

  void SetupNode(int index, eng::Vec2 position, eng::Color idleColor, std::shared_ptr<eng::Gradient> gradient,
                 float colorDistance, float fingerDistance);
  eng::Vec2 GetBtnPos() const { return mNodePos; }
  int GetNodeIndex() const { return mNodeIndex; }

  // Highlight from the finger's distance; true when within the radius.
  bool UpdateNode(eng::Vec2 finger, const eng::AnimationCurve& curve);
  // Highlight from the nearer finger and the colour blend between the two.
  bool UpdateNode(eng::Vec2 own, eng::Vec2 other, const eng::AnimationCurve& curve);
  void UpdateGripAnimation(const std::vector<eng::Vec2>& corners);
  void UpdateGripAnimation(const std::vector<eng::Vec2>& ownCorners, const std::vector<eng::Vec2>& otherCorners);
  // Points `line` at the nearest corner within the grip radius and sets its
  // length; shrinks it when none is in reach.
  void UpdateGripLine(eng::GameObject* line, const std::vector<eng::Vec2>& corners);
  void CheckItemWarningOverlay(const WarningRegistry& warned);
  // Hit when a live rectangle of `rects` holds a corner of the node's hit
  // box; destroyed rectangles are dropped from `rects` on the way.
  void CheckItemOverlay(std::vector<eng::Ref<eng::GameObject>>& rects);
  void UpdateHighligtColor();
  eng::Color GetHighlightColor() const;
  void UpdateSprite(int imageIndex);

  NodeState GetNodeState() const { return mNodeState; }
  float highlightT() const { return mHighlightT; }
  float gradientT() const { return mGradientT; }
  float colorDistance() const { return mColorDistance; }
  float fingerDistance() const { return mFingerDistance; }

 private:
  bool mIsActive = true;
  eng::Vec2 mNodePos{};
  int mNodeIndex = -1;
  float mHighlightT = 0;
  float mColorDistance = 50;
  float mFingerDistance = 25;
  float mGradientT = 0;
  NodeState mNodeState = NodeState::Default;
};
