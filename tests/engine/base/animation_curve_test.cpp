/*
 * Checks keyframe curves by evaluating them at chosen times and comparing the results with
 * hand-worked numbers. The first test covers the curve shapes and what happens beyond their ends,
 * the second how adding and removing keys keeps the list in time order, the third how an infinite
 * tangent turns a segment into a step. Each test builds its own curves.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/animation_curve.h"
#include "engine/base/log.h"

namespace {

using eng::AnimationCurve;
using eng::Keyframe;

TEST(AnimationCurve, KnownValues) {
  // Hand-worked Hermite values for the three-key curve:
  // t = 0.5: dt 2, s 0.25 -> 0.140625*2*2 + 0.15625*1 - 0.046875*2*0.5 = 0.671875
  // t = 2.5: dt 1, s 0.5  -> 0.5*1 + 0.125*(-1) + 0.5*4 - 0.125*3 = 2
  const AnimationCurve threeKeys{{0, 0, 0, 2}, {2, 1, 0.5f, -1}, {3, 4, 3, 0}};
  struct Case { const char* name; AnimationCurve curve; float t; float expected; };
  // Outside its keys a curve holds the end value, and with no keys it gives 0. The ease follows
  // 3s^2 - 2s^3: at s 0.25 that is 0.1875 - 0.03125 = 0.15625, so the scaled ease, a quarter of
  // the way from 10 to 20, gives 11.5625.
  const Case kCases[] = {
      {"linear midpoint", AnimationCurve::Linear(0, 0, 1, 10), 0.5f, 5},
      {"linear quarter", AnimationCurve::Linear(0, 0, 1, 10), 0.25f, 2.5f},
      {"linear offset span", AnimationCurve::Linear(2, 1, 4, -1), 3.5f, -0.5f},
      {"linear before start", AnimationCurve::Linear(0, 0, 1, 10), -1, 0},
      {"linear after end", AnimationCurve::Linear(0, 0, 1, 10), 2, 10},
      {"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"ease middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease three quarters", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.75f, 0.84375f},
      {"ease scaled", AnimationCurve::EaseInOut(0, 10, 2, 20), 0.5f, 11.5625f},
      {"constant", AnimationCurve::Constant(0, 1, 0.7f), 0.3f, 0.7f},
      {"three keys first segment", threeKeys, 0.5f, 0.671875f},
      {"three keys second segment", threeKeys, 2.5f, 2},
      {"three keys on a key", threeKeys, 2, 1},
      {"three keys after end", threeKeys, 9, 4},
      {"single key before", AnimationCurve{{1, 3, 5, 5}}, -10, 3},
      {"single key after", AnimationCurve{{1, 3, 5, 5}}, 10, 3},
      {"no keys", AnimationCurve{}, 0.5f, 0},
      {"NaN time reads as the start", AnimationCurve::Linear(0, 2, 1, 3), std::numeric_limits<float>::quiet_NaN(), 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f);
  }
}

TEST(AnimationCurve, KeysStaySortedAndTimesUnique) {
  eng::LogCapture log;
  AnimationCurve curve;
  // AddKey answers with the index where the key lands: time 0 goes in front of time 1 and gets 0
  // too, and 0.5 falls between them at 1. A taken or infinite time gives -1 and leaves the list
  // alone.
  EXPECT_EQ(curve.AddKey({1, 10, 0, 0}), 0);
  EXPECT_EQ(curve.AddKey({0, 0, 0, 0}), 0);
  EXPECT_EQ(curve.AddKey({0.5f, 5, 0, 0}), 1);
  EXPECT_EQ(curve.AddKey({0.5f, 99, 0, 0}), -1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "a key already sits at time"));
  EXPECT_EQ(curve.AddKey({std::numeric_limits<float>::infinity(), 1, 0, 0}), -1);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_FLOAT_EQ(curve.keys()[0].time, 0);
  EXPECT_FLOAT_EQ(curve.keys()[1].value, 5);
  EXPECT_FLOAT_EQ(curve.keys()[2].time, 1);

  // Valid indexes end at length - 1, so 3 is refused while three keys are held.
  EXPECT_FALSE(curve.RemoveKey(3));
  EXPECT_TRUE(curve.RemoveKey(1));
  EXPECT_EQ(curve.length(), 2);
  EXPECT_NEAR(curve.Evaluate(0.5f), 5, 1e-5f);  // now the ease from 0 to 10

  // Keys handed over out of order are sorted the same way.
  AnimationCurve unordered{{1, 1, 0, 0}, {0, 0, 0, 0}};
  EXPECT_NEAR(unordered.Evaluate(0.25f), 0.15625f, 1e-5f);
  // A reversed linear span still has the right slope.
  EXPECT_NEAR(AnimationCurve::Linear(1, 10, 0, 0).Evaluate(0.5f), 5, 1e-5f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
  const float kInf = std::numeric_limits<float>::infinity();
  // The infinite tangent leaves the first key, so its value 1 holds until the second key's own
  // time is reached.
  AnimationCurve stepped{{0, 1, 0, kInf}, {1, 2, 0, 0}};
  EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(stepped.Evaluate(1), 2);
}

}  // namespace
