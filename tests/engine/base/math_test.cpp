/*
 * Checks vectors, colours, scalar helpers, quaternions and matrices against values worked out by
 * hand. Rotations are tested in two ways, as quaternions and as matrices built from sines and
 * cosines, so that a wrong order or sign shows as a difference. Many checks use the types' own
 * tolerant equality, whose limits are tested first; ExpectNear gives more room where rounding adds
 * up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/base/math.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::Mat4;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

// Compares each component on its own, with a wider margin than the == of Vec3, and reports which
// one is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Vec, ArithmeticLengthsAndDirections) {
  Vec2 a{3, 4};
  EXPECT_FLOAT_EQ(a.magnitude(), 5);
  EXPECT_FLOAT_EQ(a.sqrMagnitude(), 25);
  EXPECT_TRUE(a.normalized() == Vec2(0.6f, 0.8f));
  EXPECT_TRUE(a * 2 == Vec2(6, 8));
  EXPECT_TRUE(2 * a == Vec2(6, 8));
  EXPECT_TRUE(a / 2 == Vec2(1.5f, 2));
  EXPECT_TRUE(a - Vec2(1, 1) + Vec2(0, 2) == Vec2(2, 5));
  EXPECT_FLOAT_EQ(Vec2::Dot(a, {-4, 3}), 0);
  EXPECT_FLOAT_EQ(Vec2::Distance({-300, -480}, {300, 320}), 1000);

  Vec3 b{1, 2, 2};
  EXPECT_FLOAT_EQ(b.magnitude(), 3);
  EXPECT_FLOAT_EQ(Vec3::Dot(b, {2, -1, 0}), 0);
  EXPECT_TRUE(Vec3::Cross({1, 0, 0}, {0, 1, 0}) == Vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(Vec3::Distance({1, 1, 1}, {2, 3, 3}), 3);
  EXPECT_TRUE(Vec3(Vec2(5, 6), 7) == Vec3(5, 6, 7));
  EXPECT_TRUE(-b == Vec3(-1, -2, -2));

  Vec4 c{1, 1, 1, 1};
  EXPECT_FLOAT_EQ(c.magnitude(), 2);
  EXPECT_TRUE(c.normalized() == Vec4(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(Vec4::Dot(c, {1, 2, 3, 4}), 10);
}

TEST(Vec, TooShortToNormalizeGivesZero) {
  EXPECT_TRUE(Vec2(0, 0).normalized() == Vec2(0, 0));
  // A length of 1e-6 is treated as no length: the result is zero, not a unit vector made out of
  // rounding noise.
  EXPECT_TRUE(Vec3(1e-6f, 0, 0).normalized() == Vec3(0, 0, 0));
  EXPECT_TRUE(Vec4().normalized() == Vec4());
}

TEST(Vec, EqualityToleratesRoundingOnly) {
  // The limit lies between these two rows: a difference of 5e-6 still counts as equal and 2e-5
  // doesn't.
  EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1 + 5e-6f, 2, 3));
  EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1 + 2e-5f, 2, 3));
  EXPECT_TRUE(Vec2(0.1f + 0.2f, 0) == Vec2(0.3f, 0));
  EXPECT_FALSE(Vec2(0, 0) != Vec2(0, 0));
}

TEST(Color, EqualityUsesSquaredDistanceOfAllFourChannels) {
  Color base{0.5f, 0.5f, 0.5f, 0.5f};
  // Two channels are each off by 5e-6. Together that is a distance of about 7e-6, still within the
  // limit.
  EXPECT_TRUE(base == Color(0.5f + 5e-6f, 0.5f, 0.5f, 0.5f - 5e-6f));
  EXPECT_FALSE(base == Color(0.5f, 0.5f, 0.5f, 0.5f + 2e-5f));  // alpha counts
  EXPECT_FALSE(base == Color(0.5f, 0.5f + 2e-5f, 0.5f, 0.5f));
}

TEST(Color, BytesRoundAndClamp) {
  struct Case { const char* name; Color color; Color32 bytes; };
  // 0.5 * 255 is 127.5 and rounds up to 128; 0.499 * 255 is 127.2 and gives 127. NaN needs care of
  // its own, because it compares false with both ends of a clamp.
  const Case kCases[] = {
      {"camera pink", Color(0.9254903f, 0.2666667f, 0.5058824f, 1), {236, 68, 129, 255}},
      {"rounds to nearest", Color(0.5f, 0.501f, 0.499f, 0), {128, 128, 127, 0}},
      {"clamps outside 0..1", Color(-0.5f, 1.5f, 2, -1), {0, 255, 255, 0}},
      {"NaN reads as 0", Color(std::nanf(""), 1, 1, 1), {0, 255, 255, 255}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.color.ToColor32(), c.bytes);
  }
  EXPECT_TRUE(Color(Color32{236, 68, 129, 255}) == Color(0.9254902f, 0.2666667f, 0.5058824f, 1));
  EXPECT_EQ(Color(0, 0, 1, 1).ToHexRGBA(), "0000FFFF");
  // Alpha 0.5 rounds to 128, which is 80 in hex.
  EXPECT_EQ(Color(0.9254903f, 0.2666667f, 0.5058824f, 0.5f).ToHexRGBA(), "EC448180");
}

TEST(Color, FromHex) {
  struct Case { const char* text; bool ok; Color32 bytes; };
  // The # is required, with six or eight digits after it in either case. Six digits give alpha
  // 255. A bad digit or a space inside refuses the whole text; the empty bytes of refused rows are
  // not read.
  const Case kCases[] = {
      {"#EC4481FF", true, {236, 68, 129, 255}},
      {"#ec448180", true, {236, 68, 129, 128}},
      {"#0000ff", true, {0, 0, 255, 255}},
      {"#00000000", true, {0, 0, 0, 0}},
      {"EC4481FF", false, {}},
      {"#EC4481F", false, {}},
      {"#EC44", false, {}},
      {"#EC4481FFF", false, {}},
      {"#GG4481", false, {}},
      {"#EC44 1", false, {}},
      {"", false, {}},
      {"#", false, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    auto color = Color::FromHex(c.text);
    ASSERT_EQ(color.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(color->ToColor32(), c.bytes);
    }
  }
}

TEST(Mathf, ScalarHelpers) {
  struct Case { const char* name; float actual; float expected; };
  // Reversed ranges work: from 20 to 10, the value 12 lies (12 - 20) / (10 - 20) = 0.8 along. A
  // full ping pong cycle is twice the length, so 3.5 with length 2 is on its way down at 4 - 3.5 =
  // 0.5. The smooth step is 3t² - 2t³: 0.1875 - 0.03125 = 0.15625 at a quarter. An empty range or
  // zero length gives 0, not a division by zero.
  const Case kCases[] = {
      {"clamp below", eng::Clamp(-2.0f, -1.0f, 1.0f), -1},
      {"clamp above", eng::Clamp(3.0f, -1.0f, 1.0f), 1},
      {"clamp inside", eng::Clamp(0.25f, -1.0f, 1.0f), 0.25f},
      {"clamp int", static_cast<float>(eng::Clamp(7, 0, 4)), 4},
      {"clamp01", eng::Clamp01(1.5f), 1},
      {"lerp middle", eng::Lerp(10.0f, 20.0f, 0.25f), 12.5f},
      {"lerp clamps t above", eng::Lerp(10.0f, 20.0f, 1.5f), 20},
      {"lerp clamps t below", eng::Lerp(10.0f, 20.0f, -1.0f), 10},
      {"lerp unclamped overshoots", eng::LerpUnclamped(1.0f, 1.2f, 1.5f), 1.3f},
      {"lerp unclamped undershoots", eng::LerpUnclamped(10.0f, 20.0f, -0.5f), 5},
      {"inverse lerp", eng::InverseLerp(10, 20, 15), 0.5f},
      {"inverse lerp reversed", eng::InverseLerp(20, 10, 12), 0.8f},
      {"inverse lerp clamps", eng::InverseLerp(10, 20, 30), 1},
      {"inverse lerp empty range", eng::InverseLerp(5, 5, 5), 0},
      {"move towards steps", eng::MoveTowards(0, 10, 3), 3},
      {"move towards downward", eng::MoveTowards(0, -10, 3), -3},
      {"move towards stops on target", eng::MoveTowards(9, 10, 3), 10},
      {"move towards negative moves away", eng::MoveTowards(5, 10, -1), 4},
      {"repeat", eng::Repeat(7.5f, 3), 1.5f},
      {"repeat negative", eng::Repeat(-0.5f, 3), 2.5f},
      {"repeat at length wraps", eng::Repeat(3, 3), 0},
      {"repeat zero length", eng::Repeat(3, 0), 0},
      {"ping pong rising", eng::PingPong(0.5f, 2), 0.5f},
      {"ping pong falling", eng::PingPong(3.5f, 2), 0.5f},
      {"ping pong top", eng::PingPong(2, 2), 2},
      {"ping pong second cycle", eng::PingPong(5, 2), 1},
      {"ping pong zero length", eng::PingPong(5, 0), 0},
      {"smooth step quarter", eng::SmoothStep(0, 1, 0.25f), 0.15625f},
      {"smooth step scaled", eng::SmoothStep(10, 20, 0.75f), 18.4375f},
      {"smooth step clamps", eng::SmoothStep(10, 20, 2), 20},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.actual, c.expected, 1e-5f);
  }
}

TEST(Mathf, VectorAndColourLerpAndMoveTowards) {
  EXPECT_TRUE(eng::Lerp(Vec2(0, 0), Vec2(10, 20), 0.5f) == Vec2(5, 10));
  // Lerp holds t = 2 at 1 and stops on the end value; LerpUnclamped goes on to 1.4. Colours run
  // past 0..1 in the same way below.
  EXPECT_TRUE(eng::Lerp(Vec3(1, 1, 1), Vec3(1.2f, 1.2f, 1.2f), 2) == Vec3(1.2f, 1.2f, 1.2f));
  EXPECT_TRUE(eng::LerpUnclamped(Vec3(1, 1, 1), Vec3(1.2f, 1.2f, 1.2f), 2) == Vec3(1.4f, 1.4f, 1.4f));
  EXPECT_TRUE(eng::Lerp(Vec4(0, 0, 0, 0), Vec4(4, 4, 4, 4), 0.25f) == Vec4(1, 1, 1, 1));
  EXPECT_TRUE(eng::Lerp(Color(1, 1, 1, 0), Color(1, 0, 0, 1), 0.5f) == Color(1, 0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(eng::LerpUnclamped(Color(0, 0, 0, 0), Color(1, 1, 1, 1), -1) == Color(-1, -1, -1, -1));

  // The target is 50 away, so a step of 10 covers a fifth of each component. In the next check the
  // target is just 5 away and is reached without overshoot. Equal points have no direction to
  // divide by and return the target.
  EXPECT_TRUE(eng::MoveTowards(Vec2(0, 0), Vec2(30, 40), 10) == Vec2(6, 8));
  EXPECT_TRUE(eng::MoveTowards(Vec2(0, 0), Vec2(3, 4), 10) == Vec2(3, 4));
  EXPECT_TRUE(eng::MoveTowards(Vec3(1, 1, 1), Vec3(1, 1, 1), 5) == Vec3(1, 1, 1));
  EXPECT_TRUE(eng::MoveTowards(Vec3(0, 0, 0), Vec3(0, 0, 10), 2.5f) == Vec3(0, 0, 2.5f));
}

TEST(Mathf, Approximately) {
  // The margin grows with the numbers: 0.5 is accepted at a million, while 1e-5 is too much at 1.
  // Next to zero hardly any margin is left, so 1e-7 differs from 0.
  EXPECT_TRUE(eng::Approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(eng::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(eng::Approximately(1e6f, 1e6f + 0.5f));  // relative to size
  EXPECT_FALSE(eng::Approximately(0.0f, 1e-7f));
  EXPECT_TRUE(eng::Approximately(0.0f, 0.0f));
}

// Elementary rotations written out by hand, to check Euler's order independently.
Mat4 RotX(float deg) {
  float r = deg * std::numbers::pi_v<float> / 180, c = std::cos(r), s = std::sin(r);
  // A new matrix is the identity, so just the four entries that turn have to be written.
  Mat4 m;
  // The first index is the row, and vectors are multiplied as columns. Up (0, 1, 0) becomes (0, c,
  // s), which is forward at 90 degrees.
  m.m[1][1] = c, m.m[1][2] = -s, m.m[2][1] = s, m.m[2][2] = c;
  return m;
}
Mat4 RotY(float deg) {
  float r = deg * std::numbers::pi_v<float> / 180, c = std::cos(r), s = std::sin(r);
  Mat4 m;
  // The minus sits in the lower row here, unlike in the other two, so that forward (0, 0, 1)
  // becomes (s, 0, c) and turns into right.
  m.m[0][0] = c, m.m[0][2] = s, m.m[2][0] = -s, m.m[2][2] = c;
  return m;
}
Mat4 RotZ(float deg) {
  float r = deg * std::numbers::pi_v<float> / 180, c = std::cos(r), s = std::sin(r);
  Mat4 m;
  m.m[0][0] = c, m.m[0][1] = -s, m.m[1][0] = s, m.m[1][1] = c;
  return m;
}

TEST(Quat, EulerAboutSingleAxes) {
  struct Case { const char* name; Vec3 euler; Vec3 in; Vec3 out; };
  // These rows fix the direction of a positive turn about each axis; the order test below relies
  // on the same directions.
  const Case kCases[] = {
      {"z 90 turns right into up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {"z -90 turns right into down", {0, 0, -90}, {1, 0, 0}, {0, -1, 0}},
      {"x 90 turns up into forward", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"y 90 turns forward into right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {"z 180", {0, 0, 180}, {1, 2, 3}, {-1, -2, 3}},
      {"z 45", {0, 0, 45}, {1, 0, 0}, {std::sqrt(0.5f), std::sqrt(0.5f), 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Quat::Euler(c.euler) * c.in, c.out);
  }
}

TEST(Quat, EulerAppliesZThenXThenY) {
  // z first: right -> up, then x turns up into forward. The other order would
  // leave right alone under x and end at up.
  ExpectNear(Quat::Euler(90, 0, 90) * Vec3(1, 0, 0), {0, 0, 1});
  // z first: right -> up, and y leaves up alone. y first would turn right into
  // back (0, 0, -1), where z leaves it.
  ExpectNear(Quat::Euler(0, 90, 90) * Vec3(1, 0, 0), {0, 1, 0});

  struct Case { float x, y, z; };
  // Angles past 90 and below zero are included, as is x at exactly 90, where y and z turn about
  // the same line.
  const Case kAngles[] = {{30, 45, 60}, {-20, 110, 75}, {90, 30, 10}, {170, -60, 250}};
  const Vec3 kVectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -2, 5}};
  for (const auto& a : kAngles) {
    SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
    // Products apply from right to left, so the vector meets Z first, then X, then Y.
    Mat4 expected = RotY(a.y) * RotX(a.x) * RotZ(a.z);
    Quat q = Quat::Euler(a.x, a.y, a.z);
    // No move and unit scale leave just the rotation in the matrix.
    EXPECT_TRUE(Mat4::TRS({}, q, {1, 1, 1}) == expected);
    for (Vec3 v : kVectors) ExpectNear(q * v, expected.MultiplyVector(v));
  }
}

TEST(Quat, CompositionInverseAndEquality) {
  Quat a = Quat::Euler(10, 20, 30);
  Quat b = Quat::Euler(-40, 5, 70);
  Vec3 v{1, -2, 0.5f};
  // In a product the right-hand quaternion acts first, as with matrices.
  ExpectNear((a * b) * v, a * (b * v));
  ExpectNear(a.inverse() * (a * v), v);
  EXPECT_TRUE(a * a.inverse() == Quat::Identity());
  EXPECT_TRUE(Quat::Euler(0, 0, 90) * Quat::Euler(0, 0, 90) == Quat::Euler(0, 0, 180));
  EXPECT_TRUE(Quat(0, 0, 0, 1) == Quat(0, 0, 0, -1));  // same rotation
  // One degree must still count as a difference, so the tolerance of the equality can't be
  // loosened freely.
  EXPECT_FALSE(Quat::Euler(0, 0, 1) == Quat::Identity());
  // The axis may have any length, as it is normalised first. An axis of zero length gives no
  // rotation, and the inverse of an all-zero quaternion is the identity, not a division by zero.
  EXPECT_TRUE(Quat::AngleAxis(90, {0, 0, 5}) == Quat::Euler(0, 0, 90));
  EXPECT_TRUE(Quat::AngleAxis(90, {0, 0, 0}) == Quat::Identity());
  EXPECT_TRUE(Quat(0, 0, 0, 0).inverse() == Quat::Identity());
}

TEST(Quat, EulerAnglesRoundTrip) {
  struct Case { Vec3 in; Vec3 out; };
  // Angles come back in 0 to 360: -90 as 270, -20 as 340 and 370 as 10.
  const Case kCases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 0, 90}, {0, 0, 90}},
      {{0, 0, -90}, {0, 0, 270}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-20, 110, 75}, {340, 110, 75}},
      {{0, 0, 370}, {0, 0, 10}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    ExpectNear(Quat::Euler(c.in).eulerAngles(), c.out, 2e-3f);
  }
  // Straight up: only the rotation must survive, whatever split of y and z.
  Quat up = Quat::Euler(90, 30, 20);
  // With x at 90, y and z turn about the same line in opposite senses, so just their difference
  // matters: y 30 with z 20 is the same rotation as y 10 with z 0. Comparing the angles themselves
  // would be wrong here.
  EXPECT_TRUE(Quat::Euler(up.eulerAngles()) == up);
}

TEST(Mat4, ParentChainGivesWorldCornersAndBack) {
  // The parent's scale and turn also act on the child's offset, because the child's matrix is
  // applied first in parent * child.
  Mat4 parent = Mat4::TRS({100, 50, 0}, Quat::Euler(0, 0, 90), {2, 2, 1});
  Mat4 child = Mat4::TRS({10, 0, 0}, Quat::Identity(), {1, 1, 1});
  Mat4 world = parent * child;
  // (5, 5) in the child: shifted to (15, 5), scaled to (30, 10), turned to
  // (-10, 30), moved to (90, 80).
  ExpectNear(world.MultiplyPoint({5, 5, 0}), {90, 80, 0});
  // (-5, -5) shifts to (5, -5), scales to (10, -10), turns to (10, 10) and moves to (110, 60).
  ExpectNear(world.MultiplyPoint({-5, -5, 0}), {110, 60, 0});
  ExpectNear(world.MultiplyVector({1, 0, 0}), {0, 2, 0});  // no translation

  auto inverse = world.inverse();
  // The inverse is optional, so it is checked before the dereferences below.
  ASSERT_TRUE(inverse.has_value());
  ExpectNear(inverse->MultiplyPoint({90, 80, 0}), {5, 5, 0});
  EXPECT_TRUE(*inverse * world == Mat4::Identity());
}

TEST(Mat4, GeneralInverseAndSingularMatrices) {
  Mat4 m;
  // The last row isn't 0, 0, 0, 1, so an inverse that assumes move, turn and scale alone would
  // fail here.
  const float kValues[4][4] = {{2, 0, 1, 3}, {1, 3, 0, -1}, {0, 1, 4, 2}, {0.5f, 0, 0.25f, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m(r, c) = kValues[r][c];
  auto inverse = m.inverse();
  ASSERT_TRUE(inverse.has_value());
  EXPECT_TRUE(m * *inverse == Mat4::Identity());
  EXPECT_TRUE(*inverse * m == Mat4::Identity());

  // Scale 0 on y flattens space, and no matrix can undo that. The result is empty, not a matrix of
  // infinities.
  EXPECT_FALSE(Mat4::TRS({1, 2, 3}, Quat::Euler(0, 0, 30), {1, 0, 1}).inverse().has_value());
  EXPECT_FALSE(Mat4::Zero().inverse().has_value());
}

TEST(Mat4, MultiplyPointDividesByW) {
  Mat4 m;
  // The point comes out with w = 2, so each coordinate is halved.
  m(3, 3) = 2;
  ExpectNear(m.MultiplyPoint({2, 4, 6}), {1, 2, 3});
}

}  // namespace
