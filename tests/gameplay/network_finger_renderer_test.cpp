// The opponent's finger: lists of samples replacing its queue, the time and
// speed trajectories, the clamped drawing and the grip corners, and the
// static event every renderer hears.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gameplay/network_finger_renderer.h"
#include "tests/gameplay/play_field.h"

namespace {

using eng::Vec2;
using play_field::PlayField;

// One sample as JSON text, where t is the length of the move in seconds. Six decimals are written,
// enough for the points used here to come back as the same floats, which the exact comparisons
// rely on.
std::string Sample(float x, float y, float t = 0.25f) {
  return R"({"s":1,"t":)" + std::to_string(t) + R"(,"x":)" + std::to_string(x) + R"(,"y":)" +
         std::to_string(y) + "}";
}
std::string List(const std::vector<std::string>& samples) {
  std::string out = "[";
  for (size_t i = 0; i < samples.size(); ++i) out += (i ? "," : "") + samples[i];
  return out + "]";
}

// A renderer on its own play field, moving by time unless told otherwise. Set-up against the grid
// is left to the tests, because several of them check the behaviour before it.
struct Opponent {
  PlayField f;
  NetworkFingerRenderer* renderer = nullptr;
  eng::GameObject* sprite = nullptr;

  explicit Opponent(MovementType movement = MovementType::Time) {
    eng::GameObject* root = f.grid->CreateChild("OpponentFinger");
    sprite = root->CreateChild("Sprite");
    renderer = root->AddComponent<NetworkFingerRenderer>();
    renderer->FingerPosTransform = sprite;
    auto* image = sprite->AddComponent<eng::Image>();
    // Starts hidden so that the set-up test can see that set-up is what switches the image on.
    image->SetEnabled(false);
    renderer->FingerSprite = image;
    renderer->SelectedMovement = movement;
  }
  // Where the sprite is drawn, which is held inside the grid; the renderer's own player position
  // is not, so the two can differ.
  Vec2 Drawn() const {
    const eng::Vec3 p = sprite->rectTransform().localPosition();
    return {p.x, p.y};
  }
};

// Set-up replaces the default finger size with that of a two-cell sprite and sets the range the
// drawing is clamped to.
TEST(NetworkFingerRenderer, SetupFitsTheGrid) {
  Opponent o;
  EXPECT_EQ(o.renderer->fingerSize(), Vec2(200, 200));  // before set-up
  o.renderer->SetupTracker(*o.f.nodes);
  EXPECT_EQ(o.renderer->rangeX(), Vec2(-300, 300));
  EXPECT_EQ(o.renderer->rangeY(), Vec2(-480, 480));
  EXPECT_EQ(o.renderer->fingerSize(), o.f.nodes->GetSpriteSize(2));
  EXPECT_EQ(o.sprite->rectTransform().sizeDelta(), o.f.nodes->GetSpriteSize(2));
  EXPECT_TRUE(o.renderer->FingerSprite->enabled());
}

TEST(NetworkFingerRenderer, VisitsFourSamplesInOrderAQuarterSecondEach) {
  Opponent o;
  const std::vector<Vec2> points = {{100, 0}, {100, 100}, {-100, 100}, {-100, -100}};
  std::vector<std::string> samples;
  for (Vec2 p : points) samples.push_back(Sample(p.x, p.y));
  // The call is static and names no renderer: the list reaches this one through the shared event.
  NetworkFingerRenderer::ParsePlayerInput(List(samples));
  EXPECT_EQ(o.renderer->targetQueue().size(), 4u);

  std::vector<int> arrivedAt;
  // About 61 frames are expected, 16 for the first point and 15 for each of the other three. The
  // cap of 80 leaves slack and still ends the loop if a point is missed.
  for (int frame = 1; frame <= 80 && arrivedAt.size() < points.size(); ++frame) {
    o.f.host.Step();
    // Exact equality is intended: a move has to finish on its target, not near it. Comparing with
    // the next unvisited point also enforces the order.
    if (o.renderer->GetPlayerPosition() == points[arrivedAt.size()]) arrivedAt.push_back(frame);
  }
  ASSERT_EQ(arrivedAt.size(), points.size()) << "every point is reached, in order";
  // The first sample is taken on the first frame; each move lasts 15 frames
  // of 1/60 s (give or take one for rounding).
  EXPECT_NEAR(arrivedAt[0], 16, 1);
  for (size_t i = 1; i < arrivedAt.size(); ++i) EXPECT_NEAR(arrivedAt[i] - arrivedAt[i - 1], 15, 1);
  // Halfway through a move the finger is halfway along the straight line.
  NetworkFingerRenderer::ParsePlayerInput(List({Sample(-100, 100)}));
  // The finger rests at (-100, -100), so this move is vertical: x has to hold still while y lies
  // strictly between the ends. The bounds on y are loose because taking the target uses up part of
  // the frames.
  o.f.host.Steps(2);  // the target is taken
  o.f.host.Steps(7);
  const Vec2 p = o.renderer->GetPlayerPosition();
  EXPECT_NEAR(p.x, -100, 1e-3);
  EXPECT_GT(p.y, -100);
  EXPECT_LT(p.y, 100);
}

// Uneven coordinates and a length of a third of a second make accumulated steps round badly, so
// the end point has to be set from the target itself and not from the sum of the steps.
TEST(NetworkFingerRenderer, EachMoveEndsExactlyOnItsTargetWhateverTheNumbers) {
  Opponent o;
  const std::vector<Vec2> points = {{0.3f, 17.7f}, {9.566f, 230.97f}, {-123.456f, -0.001f}, {299.9f, -479.3f}};
  std::vector<std::string> samples;
  for (Vec2 p : points) samples.push_back(Sample(p.x, p.y, 1.0f / 3));
  NetworkFingerRenderer::ParsePlayerInput(List(samples));
  // Four moves of a third of a second take about 1.33 seconds, so 2 seconds covers them all.
  o.f.host.RunFor(2);
  EXPECT_TRUE(o.renderer->targetQueue().empty()) << "every target was reached and the next one taken";
  EXPECT_EQ(o.renderer->GetPlayerPosition(), points.back());
}

TEST(NetworkFingerRenderer, ANewListReplacesTheQueueButNotTheMoveUnderWay) {
  Opponent o;
  NetworkFingerRenderer::ParsePlayerInput(List({Sample(200, 0), Sample(200, 200), Sample(0, 200)}));
  // One frame takes the target and seven of the fifteen move towards it, so the new list arrives
  // in the middle of a move.
  o.f.host.Steps(8);  // half way to (200, 0)
  ASSERT_EQ(o.renderer->targetPos(), Vec2(200, 0));
  NetworkFingerRenderer::ParsePlayerInput(List({Sample(-200, -200)}));
  EXPECT_EQ(o.renderer->targetPos(), Vec2(200, 0)) << "the current move goes on";
  std::vector<Vec2> targets;
  for (int i = 0; i < 60; ++i) {
    o.f.host.Step();
    // Records a target when it differs from the last one seen. A leftover (200, 200) or (0, 200)
    // from the old list would show up as an extra entry.
    if (targets.empty() || !(targets.back() == o.renderer->targetPos())) targets.push_back(o.renderer->targetPos());
  }
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0], Vec2(200, 0));
  EXPECT_EQ(targets[1], Vec2(-200, -200)) << "the rest of the old list is never visited";
  EXPECT_EQ(o.renderer->GetPlayerPosition(), Vec2(-200, -200));
}

// A list that yields no usable sample leaves the queue as it was, so one bad message does not stop
// the opponent's finger. Empty input is normal and silent; malformed input is logged as a warning.
TEST(NetworkFingerRenderer, ListsThatChangeNothing) {
  struct Case {
    const char* name;
    std::string json;
    bool logged;
  };
  const Case cases[] = {
      {"empty text", "", false},
      {"empty list", "[]", false},
      {"not JSON", "[{", true},
      {"not a list", R"({"x":1})", true},
      {"a sample that is no object", "[1]", true},
      {"a member that is no number", R"([{"x":"left"}])", true},
      // A coordinate past the float range cannot be drawn: dropped, and with
      // it the only sample.
      {"a coordinate that is no finite number", R"([{"x":1e39,"y":0,"t":0.25}])", false},
  };
  for (const Case& c : cases) {
    Opponent o;
    // Two samples are queued first, and no frame runs before the check, so neither can be taken
    // and a size of 2 means untouched.
    NetworkFingerRenderer::ParsePlayerInput(List({Sample(50, 50), Sample(60, 60)}));
    o.f.host.log().Clear();
    NetworkFingerRenderer::ParsePlayerInput(c.json);
    EXPECT_EQ(o.renderer->targetQueue().size(), 2u) << c.name;
    EXPECT_EQ(o.f.host.log().Contains(eng::LogLevel::Warning,
                                      "[NetworkFingerTracker] Unable to parse player position data: "),
              c.logged)
        << c.name;
  }
}

// Samples are judged one by one here: a coordinate that overflows a float to infinity removes its
// own sample, and the good ones on either side, 10 and 30, stay in order.
TEST(NetworkFingerRenderer, NonFiniteSamplesAreDroppedFromAList) {
  Opponent o;
  NetworkFingerRenderer::ParsePlayerInput(R"([{"x":10,"y":10},{"x":-1e39,"y":0},{"x":20,"y":1e39},{"x":30,"y":30}])");
  ASSERT_EQ(o.renderer->targetQueue().size(), 2u);
  EXPECT_EQ(o.renderer->targetQueue()[0].x, 10);
  EXPECT_EQ(o.renderer->targetQueue()[1].x, 30);
  o.f.host.Steps(5);
  // One infinite coordinate would spread through the interpolation into every later position, so
  // the finger is also checked in motion.
  EXPECT_TRUE(std::isfinite(o.renderer->GetPlayerPosition().x));
}

// In this mode the distance per frame is fixed and the sample's t plays no part: 0.25 seconds
// would mean about 15 frames for the 1000 units, but the move takes 64.
TEST(NetworkFingerRenderer, SpeedModeMovesFifteenUnitsAFrameAndSnapsWithinFifty) {
  Opponent o(MovementType::Speed);
  NetworkFingerRenderer::ParsePlayerInput(List({Sample(1000, 0)}));
  o.f.host.Step();  // takes the target
  ASSERT_EQ(o.renderer->targetPos(), Vec2(1000, 0));
  float last = 0;
  int frames = 0;
  // The frame limit ends the loop if the target is never reached; the count after it then fails.
  while (o.renderer->GetPlayerPosition().x < 1000 && frames < 200) {
    o.f.host.Step();
    ++frames;
    const float x = o.renderer->GetPlayerPosition().x;
    if (x < 1000) {
      EXPECT_NEAR(x - last, 15, 1e-2);
    } else {
      EXPECT_GE(last, 1000 - 50 - 15) << "snapped from within reach";
    }
    last = x;
  }
  EXPECT_EQ(frames, 64);  // 63 x 15 = 945, then 960 lies within 50 of the target
}

// A t of 0 puts the finger on its target at once. The true position stays at x 10000, the drawing
// stops at 300, and y -20 is within range and unchanged.
TEST(NetworkFingerRenderer, DrawingIsClampedAndTheCornersFollowTheDrawnPoint) {
  Opponent o;
  o.renderer->SetupTracker(*o.f.nodes);
  NetworkFingerRenderer::ParsePlayerInput(List({Sample(10000, -20, 0)}));
  o.f.host.Steps(3);
  EXPECT_EQ(o.renderer->GetPlayerPosition(), Vec2(10000, -20));
  EXPECT_EQ(o.Drawn(), Vec2(300, -20));
  const Vec2 size = o.renderer->fingerSize();
  // The corners surround the drawn point and not the true one, so the grip matches what the player
  // sees. They run clockwise from the upper right, 0.29 of the size out on each axis.
  const std::vector<Vec2> corners = o.renderer->GetCorners();
  ASSERT_EQ(corners.size(), 4u);
  const Vec2 k{size.x * 0.29f, size.y * 0.29f};
  EXPECT_EQ(corners[0], Vec2(300, -20) + Vec2(k.x, k.y));
  EXPECT_EQ(corners[1], Vec2(300, -20) + Vec2(k.x, -k.y));
  EXPECT_EQ(corners[2], Vec2(300, -20) + Vec2(-k.x, -k.y));
  EXPECT_EQ(corners[3], Vec2(300, -20) + Vec2(-k.x, k.y));
}

// Without set-up the size is still 200, and 200 x 0.29 = 58. No sample has arrived either, so the
// corners lie around the origin.
TEST(NetworkFingerRenderer, DefaultCornersLie58UnitsOut) {
  Opponent o;
  o.f.host.Step();
  const std::vector<Vec2> corners = o.renderer->GetCorners();
  ASSERT_EQ(corners.size(), 4u) << "the opponent always counts as touching";
  EXPECT_EQ(corners[0], Vec2(58, 58));
  EXPECT_EQ(corners[2], Vec2(-58, -58));
}

TEST(NetworkFingerRenderer, EveryLiveRendererHearsTheEventUntilItIsDestroyed) {
  Opponent o;
  eng::GameObject* second = o.f.grid->CreateChild("Second");
  auto* other = second->AddComponent<NetworkFingerRenderer>();
  NetworkFingerRenderer::ParsePlayerInput(List({Sample(1, 1)}));
  EXPECT_EQ(o.renderer->targetQueue().size(), 1u);
  EXPECT_EQ(other->targetQueue().size(), 1u);
  eng::Destroy(second);
  // Lets the destruction take effect, which has to end the second renderer's subscription before
  // the event is raised again. The first renderer may take its waiting sample in this frame; the
  // new list replaces the queue anyway, so 2 is expected.
  o.f.host.Step();
  NetworkFingerRenderer::ParsePlayerInput(List({Sample(2, 2), Sample(3, 3)}));
  EXPECT_EQ(o.renderer->targetQueue().size(), 2u);
}

}  // namespace
