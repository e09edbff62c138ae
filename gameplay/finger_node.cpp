// Highlight, grip lines and item state of one grid node.
#include "gameplay/finger_node.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "gameplay/node_spawner.h"
#include "core/ui/util.h"

namespace {

// Turns finger distances and item rectangles into the colour, sprite and grip lines of one node.
// UpdateNode leaves a highlight and a blend value, the overlay checks leave a state, and
// UpdateHighligtColor paints from both, so it shows only what was computed before it. The state
// outranks the finger: a warned or hit node ignores the highlight. A grip line's length lives in
// its own rectangle between frames.
constexpr float kRadToDeg = 57.29578f;

// Rotates `object` so that its world rotation is `world` about z, whatever its
// parents are turned by.
void SetWorldRotation(eng::GameObject& object, eng::Quat world) {
  // Each further ancestor is multiplied in on the left, giving the parents' combined turn from the
  // root down. With parents turned by 30 degrees and 90 wanted, the local turn becomes 60.
  eng::Quat parents;
  for (eng::GameObject* p = object.parent(); p; p = p->parent()) parents = p->rectTransform().localRotation() * parents;
  object.rectTransform().SetLocalRotation(parents.inverse() * world);
}

}  // namespace

void FingerNode::SetupNode(int index, eng::Vec2 position, eng::Color idleColor,
                           std::shared_ptr<eng::Gradient> gradient, float colorDistance, float fingerDistance) {
  mNodeIndex = index;
  mNodePos = position;
  IdleColor = idleColor;
  PlayerGradient = std::move(gradient);
  mColorDistance = colorDistance;
  mFingerDistance = fingerDistance;
}

bool FingerNode::UpdateNode(eng::Vec2 finger, const eng::AnimationCurve& curve) {
  mGradientT = 0;
  const float d = eng::Vec2::Distance(mNodePos, finger);
  const float r = mColorDistance;
  if (d > r) {
    mHighlightT = 0;
    return false;
  }
  // With a radius of 50 and a distance of 20 the curve is read at 0.6. The outer clamp catches a
  // curve that leaves 0..1.
  mHighlightT = eng::Clamp01(curve.Evaluate(eng::Clamp01((r - d) / r)));
  return true;
}

bool FingerNode::UpdateNode(eng::Vec2 own, eng::Vec2 other, const eng::AnimationCurve& curve) {
  const float d1 = eng::Vec2::Distance(mNodePos, own);
  const float d2 = eng::Vec2::Distance(mNodePos, other);
  const float m = std::min(d1, d2);
  const float r = mColorDistance;
  if (m > r) {
    // mGradientT keeps its old value here, which does not show: a highlight of 0 yields IdleColor
    // whatever the blend.
    mHighlightT = 0;
    return false;
  }
  if (d2 > r) {
    mGradientT = 0;
  } else if (d1 > r) {
    mGradientT = 1;
  } else if (d1 + d2 > 0) {
    // Distances of 10 to the own finger and 30 to the other give 0.25, so the colour leans towards
    // the nearer finger.
    mGradientT = d1 / (d1 + d2);
  } else {
    // Both fingers right on the node: an even blend, not 0 / 0.
    mGradientT = 0.5f;
  }
  mHighlightT = eng::Clamp01(curve.Evaluate(eng::Clamp01((r - m) / r)));
  return true;
}

void FingerNode::UpdateGripAnimation(const std::vector<eng::Vec2>& corners) {
  if (!sGripAnimationEnabled) return;
  UpdateGripLine(PlayerOneInput.get(), corners);
}

void FingerNode::UpdateGripAnimation(const std::vector<eng::Vec2>& ownCorners,
                                     const std::vector<eng::Vec2>& otherCorners) {
  if (!sGripAnimationEnabled) return;
  UpdateGripLine(PlayerOneInput.get(), ownCorners);
  UpdateGripLine(PlayerTwoInput.get(), otherCorners);
}

void FingerNode::UpdateGripLine(eng::GameObject* line, const std::vector<eng::Vec2>& corners) {
  if (!line) return;
  const float reach = mFingerDistance;
  int best = -1;
  // Starting beyond the reach doubles as "no corner found": the length test further down then
  // fails and the line shrinks.
  float bestD = reach + 1;
  for (int i = 0; i < static_cast<int>(corners.size()); ++i) {
    const float d = eng::Vec2::Distance(mNodePos, corners[i]);
    // On equal distances the later corner wins.
    if (d <= reach && d <= bestD) {
      best = i;
      bestD = d;
    }
  }
  eng::RectTransform& rt = line->rectTransform();
  if (best >= 0) {
    const eng::Vec2 to = corners[best] - mNodePos;
    // The line's length runs along its vertical axis while atan2 measures from the x axis, hence
    // the 90 degrees less: a corner straight to the right gives -90.
    SetWorldRotation(*line, eng::Quat::Euler(0, 0, std::atan2(to.y, to.x) * kRadToDeg - 90));
  }
  float height = rt.rect().height;
  if (bestD <= reach) {
    if (height != bestD) {
      rt.SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, bestD);
      height = bestD;
    }
  } else if (height > 0) {
    // At 300 units a second a frame of 1/60 s takes off 5 units. The line keeps its last rotation
    // while it shrinks, and is hidden at 0.
    height = std::max(0.0f, height - kGripShrinkPerSecond * static_cast<float>(eng::Time::deltaTime()));
    rt.SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, height);
  }
  const bool show = height > 0;
  if (line->activeInHierarchy() != show) line->SetActive(show);
}

void FingerNode::CheckItemWarningOverlay(const WarningRegistry& warned) {
  // A warning replaces any state, a hit included, but its end resets only a warning; a hit is
  // ended by CheckItemOverlay.
  if (warned.Contains(mNodeIndex)) {
    mNodeState = NodeState::ItemWarning;
  } else if (mNodeState == NodeState::ItemWarning) {
    mNodeState = NodeState::Default;
  }
}

void FingerNode::CheckItemOverlay(std::vector<eng::Ref<eng::GameObject>>& rects) {
  eng::GameObject* own = NodeHitbox.get();
  size_t i = 0;
  while (i < rects.size()) {
    eng::GameObject* rect = rects[i].get();
    if (!rect) {
      // The next entry slides into slot i, so i must not advance.
      rects.erase(rects.begin() + static_cast<long>(i));
      continue;
    }
    if (own && Util::RectContainsRect(rect->rectTransform(), own->rectTransform())) {
      mNodeState = NodeState::ItemHit;
      // Stopping at the first hit leaves later entries unvisited, so destroyed ones among them
      // stay listed until a pass gets that far.
      return;
    }
    ++i;
  }
  if (mNodeState == NodeState::ItemHit) mNodeState = NodeState::Default;
}

void FingerNode::UpdateHighligtColor() {
  if (!mIsActive) return;
  const eng::Color c = GetHighlightColor();
  for (int i = 0; i < static_cast<int>(HighlightImages.size()); ++i) {
    UpdateSprite(i);
    eng::Image* image = HighlightImages[i].get();
    if (image && !(image->color == c)) image->color = c;
  }
}

eng::Color FingerNode::GetHighlightColor() const {
  switch (mNodeState) {
    case NodeState::ItemHit:
      return WeaponColor;
    case NodeState::Default:
      return eng::Lerp(IdleColor, PlayerGradient ? PlayerGradient->Evaluate(mGradientT) : eng::Color::White(),
                       mHighlightT);
    case NodeState::ItemWarning:
      return eng::Lerp(IdleColor, WeaponHighlightColor, NodeSpawner::GetWarningT());
  }
  return IdleColor;
}

void FingerNode::UpdateSprite(int imageIndex) {
  if (!EnableSpriteSwap) return;
  if (imageIndex < 0 || imageIndex >= static_cast<int>(HighlightImages.size())) return;
  eng::Image* image = HighlightImages[imageIndex].get();
  if (!image) return;
  // A hit node keeps the default sprite; only its colour changes.
  const eng::SpriteHandle& wanted = mNodeState == NodeState::ItemWarning ? WeaponSprite : DefaultSprite;
  if (image->sprite != wanted) image->sprite = wanted;
}
