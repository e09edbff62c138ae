// The finger: edges by touch count, forced states, clamping to the grid,
// corners, and the battle samples with their JSON form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gameplay/play_field.h"

namespace {

using eng::Vec2;
using play_field::PlayField;

struct Edges {
  int downs = 0;
  int ups = 0;
};

// Counts the tracker's two callbacks, finger down first and finger up second. The lambdas hold a
// reference to `e`, so it has to live as long as frames are stepped.
void Watch(PlayField& f, Edges& e) {
  f.finger->InitFingerTracker([&e] { ++e.downs; }, [&e] { ++e.ups; });
}

// A press means exactly one touch. A second finger therefore reads as a lift, and lifting that
// second finger reads as a new press of the first, which never left the screen.
TEST(FingerTracker, EdgesByTouchCount) {
  PlayField f;
  Edges e;
  Watch(f, e);
  f.host.Step();
  EXPECT_EQ(e.downs + e.ups, 0);
  EXPECT_EQ(f.finger->GetFingerPosition(), FingerTracker::kOffGrid);
  EXPECT_TRUE(f.finger->GetCorners().empty());

  f.TouchDown({10, 20});
  f.host.Step();
  EXPECT_EQ(e.downs, 1);
  EXPECT_EQ(f.finger->GetFingerState(), FingerState::Pressed);
  EXPECT_EQ(f.finger->GetFingerPosition(), Vec2(10, 20));
  EXPECT_TRUE(f.finger->FingerFeedback->enabled());
  EXPECT_TRUE(f.host.log().Contains("StartedTrackingFinger"));

  f.TouchDown({100, 100}, 1);  // a second finger: not touching
  f.host.Step();
  EXPECT_EQ(e.ups, 1);
  EXPECT_EQ(f.finger->GetFingerState(), FingerState::Up);
  EXPECT_EQ(f.finger->GetFingerPosition(), FingerTracker::kOffGrid);
  EXPECT_FALSE(f.finger->FingerFeedback->enabled());

  f.TouchUp(1);
  f.host.Step();  // the second finger's end frame still counts two touches
  f.host.Step();
  EXPECT_EQ(e.downs, 2);

  // With a single touch its end frame already counts as up, so one step is enough here.
  f.TouchUp(0);
  f.host.Step();
  EXPECT_EQ(e.ups, 2);
  f.host.Steps(3);
  EXPECT_EQ(e.downs, 2);
  EXPECT_EQ(e.ups, 2);
}

// Forcing a state changes the stored state and calls nothing. The next active frame compares it
// with the real touch and reports the difference: Pressed with no touch gives an up, Up with a
// touch gives a second down.
TEST(FingerTracker, ForcedStatesGiveAnEdgeOnTheNextActiveFrame) {
  PlayField f;
  Edges e;
  Watch(f, e);
  f.host.Step();
  f.finger->SetFingerState(FingerState::Pressed);
  EXPECT_TRUE(f.host.log().Contains("Force set finger state to: Pressed"));
  EXPECT_EQ(e.ups, 0);
  f.host.Step();
  EXPECT_EQ(e.ups, 1);

  f.TouchDown({0, 0});
  f.host.Step();
  ASSERT_EQ(e.downs, 1);
  f.finger->SetFingerState(FingerState::Up);
  EXPECT_TRUE(f.host.log().Contains("Force set finger state to: Up"));
  f.host.Step();
  EXPECT_EQ(e.downs, 2);

  // Inactive: no edge, whatever the touch does.
  f.finger->SetActive(false);
  f.TouchUp();
  f.host.Steps(2);
  EXPECT_EQ(e.ups, 1);
  // The stored state was still Pressed when the finger left during the inactive time, so the up
  // edge comes late, on the first active frame, rather than being lost.
  f.finger->SetActive(true);
  f.host.Step();
  EXPECT_EQ(e.ups, 2);
}

TEST(FingerTracker, ClampsToTheGridAndKeepsTheSpriteHalfAStepIn) {
  PlayField f;
  EXPECT_EQ(f.finger->hitBoxRangeX(), Vec2(-360, 360));
  EXPECT_EQ(f.finger->hitBoxRangeY(), Vec2(-540, 540));
  // The sprite range is 60 less on each side, half of the 120 between nodes. At x = 330 the hit
  // box follows the finger to 330 while the sprite stops at 300.
  EXPECT_EQ(f.finger->spriteRangeX(), Vec2(-300, 300));
  EXPECT_EQ(f.finger->spriteRangeY(), Vec2(-480, 480));
  EXPECT_EQ(f.finger->fingerSpriteSize(), Vec2(220, 220));
  struct Case { const char* name; Vec2 touch; Vec2 position; Vec2 sprite; };
  const Case cases[] = {
      {"inside", {10, -20}, {10, -20}, {10, -20}},
      {"on the last node", {360, 540}, {360, 540}, {300, 480}},
      {"far right and up", {500, 900}, {360, 540}, {300, 480}},
      {"far left and down", {-5000, -700}, {-360, -540}, {-300, -480}},
      {"between the ranges", {330, 0}, {330, 0}, {300, 0}},
  };
  f.TouchDown({0, 0});
  f.host.Step();
  for (const Case& c : cases) {
    f.TouchMove(c.touch);
    f.host.Step();
    EXPECT_EQ(f.finger->GetFingerPosition(), c.position) << c.name;
    EXPECT_EQ(f.finger->GetFingerHitBox()->rectTransform().localPosition().xy(), c.position) << c.name;
    EXPECT_EQ(f.finger->FingerPosTransform->rectTransform().localPosition().xy(), c.sprite) << c.name;
    const auto corners = f.finger->GetCorners();
    ASSERT_EQ(corners.size(), 4u);
    // k is 63.8. The corners belong to the sprite and not to the hit box: for a touch at (500,
    // 900) the first is (363.8, 543.8). They run clockwise from the upper right.
    const float k = 220 * 0.29f;
    EXPECT_EQ(corners[0], c.sprite + Vec2(k, k)) << c.name;
    EXPECT_EQ(corners[1], c.sprite + Vec2(k, -k)) << c.name;
    EXPECT_EQ(corners[2], c.sprite + Vec2(-k, -k)) << c.name;
    EXPECT_EQ(corners[3], c.sprite + Vec2(-k, k)) << c.name;
  }
}

TEST(FingerTracker, SamplesForTheBattle) {
  PlayField f;
  f.finger->RecordFingerInput = true;
  f.TouchDown({10.7f, -20.6f});
  f.host.SetFrameTime(0.25);
  f.host.Step();
  PlayerPositionMsg first = f.finger->UpdateAndGetNetworkMsg();
  EXPECT_FLOAT_EQ(first.t, 0);
  EXPECT_FLOAT_EQ(first.s, 0);
  EXPECT_FLOAT_EQ(first.x, 10);   // truncated toward zero
  EXPECT_FLOAT_EQ(first.y, -20);
  f.TouchMove({10.7f, 9.4f});  // 30 up
  f.host.Step();
  PlayerPositionMsg second = f.finger->UpdateAndGetNetworkMsg();
  EXPECT_NEAR(second.t, 0.25, 1e-4);
  // 30 units in 0.25 s make 120 a second. The speed uses the exact positions; the truncated ones,
  // -20 and 9, would give 116.
  EXPECT_NEAR(second.s, 120, 1e-2);
  f.host.Step();
  PlayerPositionMsg still = f.finger->UpdateAndGetNetworkMsg();
  EXPECT_FLOAT_EQ(still.s, 0);

  PlayField g;
  g.host.Step();
  PlayerPositionMsg off = g.finger->UpdateAndGetNetworkMsg();
  // With no finger down the sample has speed 1 and time 0, the same values the reader fills in for
  // missing members.
  EXPECT_FLOAT_EQ(off.s, 1);
  EXPECT_FLOAT_EQ(off.t, 0);
}

TEST(PlayerPositionMsg, JsonFormAndReader) {
  PlayerPositionMsg m;
  m.s = 120;
  m.t = 0.25f;
  m.x = -30;
  m.y = 40;
  EXPECT_EQ(PlayerPositionMsg::ListToJsonText({m}), R"([{"s":120.0,"t":0.25,"x":-30.0,"y":40.0}])");
  struct Case { const char* name; const char* text; bool ok; float s, t, x, y; };
  // Missing and null members take the defaults, 1 for s and 0 for the rest. One bad sample refuses
  // the whole list, and the error text is then filled.
  const Case cases[] = {
      {"any order", R"([{"y":4,"x":3,"t":2,"s":1.5}])", true, 1.5f, 2, 3, 4},
      {"missing members", R"([{"x":7}])", true, 1, 0, 7, 0},
      {"other members ignored", R"([{"x":1,"z":9,"name":"a"}])", true, 1, 0, 1, 0},
      {"null member", R"([{"s":null,"x":2}])", true, 1, 0, 2, 0},
      {"not a list", R"({"x":1})", false, 0, 0, 0, 0},
      {"a member that is no number", R"([{"x":"left"}])", false, 0, 0, 0, 0},
      {"a sample that is no object", R"([3])", false, 0, 0, 0, 0},
      {"not JSON", "[{", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto list = PlayerPositionMsg::ListFromJsonText(c.text, &error);
    ASSERT_EQ(list.has_value(), c.ok) << c.name << " " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(list->size(), 1u) << c.name;
    EXPECT_FLOAT_EQ((*list)[0].s, c.s) << c.name;
    EXPECT_FLOAT_EQ((*list)[0].t, c.t) << c.name;
    EXPECT_FLOAT_EQ((*list)[0].x, c.x) << c.name;
    EXPECT_FLOAT_EQ((*list)[0].y, c.y) << c.name;
  }
  // An empty list is a valid result, distinct from the missing value a failure gives.
  EXPECT_EQ(PlayerPositionMsg::ListFromJsonText("[]")->size(), 0u);
}

}  // namespace
