// One node's highlight, two-finger blend, grip lines and colours, at the exact
// bounds of its radii.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/gameplay/play_field.h"

namespace {

using eng::Vec2;
using play_field::PlayField;

// A curve whose value at 0 is not 0, so "just inside" and "just outside" differ.
eng::AnimationCurve Ramp() { return eng::AnimationCurve::Linear(0, 0.5f, 1, 1); }

TEST(FingerNode, OneFingerHighlightAtTheRadius) {
  PlayField f;
  FingerNode* node = f.nodes->GetNode(3, 4);
  const Vec2 at = node->GetBtnPos();
  ASSERT_FLOAT_EQ(node->colorDistance(), 300);
  struct Case { const char* name; float distance; bool lit; float highlight; };
  const Case cases[] = {
      {"on the node", 0, true, 1},
      {"half way", 150, true, 0.75f},
      {"exactly at the radius", 300, true, 0.5f},
      {"one past the radius", 301, false, 0},
      {"far away", 10000, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(node->UpdateNode(at + Vec2(c.distance, 0), Ramp()), c.lit) << c.name;
    EXPECT_NEAR(node->highlightT(), c.highlight, 1e-5) << c.name;
    EXPECT_FLOAT_EQ(node->gradientT(), 0) << c.name;
  }
}

TEST(FingerNode, TwoFingerBlend) {
  PlayField f;
  FingerNode* node = f.nodes->GetNode(3, 4);
  const Vec2 at = node->GetBtnPos();
  struct Case { const char* name; float own, other; bool lit; float gradient; float highlight; };
  const Case cases[] = {
      {"both near", 100, 300, true, 0.25f, 0.5f + 0.5f * (200.0f / 300.0f)},
      {"only own", 50, 301, true, 0, 0.5f + 0.5f * (250.0f / 300.0f)},
      {"only the opponent", 301, 0, true, 1, 1},
      {"neither", 301, 400, false, 1, 0},  // the gradient keeps its last value
      {"both fingers on the node", 0, 0, true, 0.5f, 1},  // an even blend, no 0 / 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(node->UpdateNode(at + Vec2(c.own, 0), at + Vec2(0, c.other), Ramp()), c.lit) << c.name;
    EXPECT_NEAR(node->gradientT(), c.gradient, 1e-5) << c.name;
    EXPECT_NEAR(node->highlightT(), c.highlight, 1e-5) << c.name;
    node->UpdateHighligtColor();
    const eng::Color shown = node->GetHighlightColor();
    EXPECT_TRUE(std::isfinite(shown.r) && std::isfinite(shown.g) && std::isfinite(shown.b) && std::isfinite(shown.a))
        << c.name;
  }
}

TEST(FingerNode, GripLineReachTiesAndShrink) {
  PlayField f;
  FingerNode* node = f.nodes->GetNode(3, 4);
  eng::GameObject* line = node->PlayerOneInput.get();
  const Vec2 at = node->GetBtnPos();
  ASSERT_FLOAT_EQ(node->fingerDistance(), 50);
  f.host.Step();  // a frame time for the shrink

  // Reach is inclusive: 50 away is reached, the line is 50 long and shown.
  node->UpdateGripLine(line, {at + Vec2(50, 0)});
  EXPECT_FLOAT_EQ(line->rectTransform().rect().height, 50);
  EXPECT_TRUE(line->activeInHierarchy());
  // Pointing right: the length axis (up) turned by -90 degrees.
  EXPECT_NEAR(line->rectTransform().localEulerAngles().z, 270, 1e-3);

  // Two corners at the same distance: the later one wins.
  node->UpdateGripLine(line, {at + Vec2(0, 30), at + Vec2(-30, 0)});
  EXPECT_FLOAT_EQ(line->rectTransform().rect().height, 30);
  EXPECT_NEAR(line->rectTransform().localEulerAngles().z, 90, 1e-3);  // pointing left

  // 50.5 away is out of reach: the line shrinks at 300 per second.
  node->UpdateGripLine(line, {at + Vec2(50.5f, 0)});
  const float dt = static_cast<float>(eng::Time::deltaTime());
  EXPECT_NEAR(line->rectTransform().rect().height, 30 - 300 * dt, 1e-3);
  EXPECT_NEAR(line->rectTransform().localEulerAngles().z, 90, 1e-3);  // not turned
  // With no corners it shrinks to nothing and is hidden.
  for (int i = 0; i < 10; ++i) node->UpdateGripLine(line, {});
  EXPECT_FLOAT_EQ(line->rectTransform().rect().height, 0);
  EXPECT_FALSE(line->activeInHierarchy());
}

TEST(FingerNode, ColoursByState) {
  PlayField f;
  FingerNode* node = f.nodes->GetNode(2, 2);
  eng::Image* image = node->HighlightImages[0].get();
  // Warned and hit: hit wins.
  eng::GameObject* rect = f.grid->CreateChild("Beam");
  rect->rectTransform().SetLocalPosition(eng::Vec3(f.NodeCentre(2, 2), 0));
  f.nodes->AttachHitBoxes({rect});
  f.nodes->AttachWarningBoxes({22});
  f.host.Step();
  EXPECT_EQ(node->GetNodeState(), NodeState::ItemHit);
  EXPECT_EQ(image->color, node->WeaponColor);
  // The hit goes, the warning stays: it pulses between idle and warning colour.
  f.nodes->RemoveHitBoxes({rect});
  f.host.Step();
  EXPECT_EQ(node->GetNodeState(), NodeState::ItemWarning);
  EXPECT_EQ(image->color, eng::Lerp(node->IdleColor, node->WeaponHighlightColor, NodeSpawner::GetWarningT()));
  // Nothing: lit by the finger from the gradient.
  f.nodes->RemoveWarningBoxes({22});
  f.TouchDown(f.NodeCentre(2, 2));
  f.host.Step();
  EXPECT_EQ(node->GetNodeState(), NodeState::Default);
  EXPECT_FLOAT_EQ(node->highlightT(), 1);
  EXPECT_EQ(image->color, node->PlayerGradient->Evaluate(0));
  // A node far from the finger stays idle.
  EXPECT_EQ(f.nodes->GetNode(6, 9)->HighlightImages[0]->color, node->IdleColor);
}

}  // namespace
