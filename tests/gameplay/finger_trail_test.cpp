// The opponent finger's trail: dots that lie behind the moving marker along
// its path, none while the marker is hidden or at rest, and a trail that
// stops changing once the finger has stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "gameplay/finger_trail.h"
#include "gameplay/network_finger_renderer.h"
#include "tests/gameplay/play_field.h"

namespace {

using eng::Vec2;
using play_field::PlayField;

constexpr float kSpacing = 0.05f;

struct TrailedOpponent {
  PlayField f;
  NetworkFingerRenderer* renderer = nullptr;
  FingerTrail* trail = nullptr;
  eng::GameObject* sprite = nullptr;
  std::vector<eng::GameObject*> dots;

  TrailedOpponent() {
    eng::GameObject* root = f.grid->CreateChild("OpponentFinger");
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* dot = root->CreateChild("TrailDot" + std::to_string(i));
      dot->SetActive(false);
      dots.push_back(dot);
    }
    sprite = root->CreateChild("Sprite");
    auto* image = sprite->AddComponent<eng::Image>();
    image->SetEnabled(false);
    renderer = root->AddComponent<NetworkFingerRenderer>();
    renderer->FingerPosTransform = sprite;
    renderer->FingerSprite = image;
    trail = root->AddComponent<FingerTrail>();
    trail->Marker = sprite;
    trail->MarkerImage = image;
    trail->DotSpacing = kSpacing;
    for (eng::GameObject* dot : dots) trail->Dots.emplace_back(dot);
  }
  // A move along x to `x` taking `t` seconds.
  void MoveTo(float x, float t) {
    NetworkFingerRenderer::ParsePlayerInput(R"([{"s":1,"t":)" + std::to_string(t) + R"(,"x":)" +
                                            std::to_string(x) + R"(,"y":0}])");
  }
  static Vec2 At(const eng::GameObject* o) {
    const eng::Vec3 p = o->rectTransform().localPosition();
    return {p.x, p.y};
  }
  int Shown() const {
    int n = 0;
    for (const eng::GameObject* dot : dots) n += dot->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST(FingerTrail, NoTrailWhileTheMarkerIsHidden) {
  TrailedOpponent o;
  o.MoveTo(300, 0.5f);
  for (int frame = 0; frame < 20; ++frame) {
    o.f.host.Step();
    EXPECT_EQ(o.Shown(), 0) << "frame " << frame;
  }
}

TEST(FingerTrail, DotsFollowTheMovingMarkerAndGoWhenItRests) {
  TrailedOpponent o;
  o.renderer->SetupTracker(*o.f.nodes);
  o.MoveTo(300, 0.5f);  // 600 units a second
  for (int frame = 0; frame < 18; ++frame) o.f.host.Step();
  ASSERT_EQ(o.Shown(), 4) << "mid-move, the whole trail shows";
  float previous = TrailedOpponent::At(o.sprite).x;
  for (size_t i = 0; i < o.dots.size(); ++i) {
    const Vec2 dot = TrailedOpponent::At(o.dots[i]);
    EXPECT_EQ(dot.y, 0);
    // Each dot lies one spacing further back on the path: 600 x 0.05 units.
    EXPECT_NEAR(previous - dot.x, 30, 1.5) << "dot " << i;
    previous = dot.x;
  }

  // Arrived and resting: the dots gather on the marker and are hidden, and
  // nothing about the trail changes from frame to frame any more.
  for (int frame = 0; frame < 40; ++frame) o.f.host.Step();
  EXPECT_EQ(TrailedOpponent::At(o.sprite), Vec2(300, 0));
  EXPECT_EQ(o.Shown(), 0);
  std::vector<Vec2> before;
  for (const eng::GameObject* dot : o.dots) before.push_back(TrailedOpponent::At(dot));
  for (int frame = 0; frame < 30; ++frame) o.f.host.Step();
  for (size_t i = 0; i < o.dots.size(); ++i) EXPECT_EQ(TrailedOpponent::At(o.dots[i]), before[i]);
  EXPECT_EQ(o.Shown(), 0);
}

}  // namespace
