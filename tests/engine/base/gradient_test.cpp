/*
 * Checks how a gradient turns a time into a colour, in both the Blend and the Fixed mode. Colour
 * and alpha have separate key lists, each searched on its own, so most cases share one gradient
 * whose two lists have keys at different times. The rest cover key times out of range or order,
 * keys that share a time, and empty lists.
 */
#include <gtest/gtest.h>

#include "engine/base/gradient.h"

namespace {

using eng::Color;
using eng::Gradient;
using eng::GradientMode;

void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

Gradient RedToBlue(GradientMode mode) {
  Gradient g;
  // The colour keys' own alpha must not leak into the result.
  g.SetKeys({{Color(1, 0, 0, 0.3f), 0.2f}, {Color(0, 0, 1, 0.3f), 0.8f}}, {{0, 0}, {1, 0.5f}});
  g.SetMode(mode);
  return g;
}

TEST(Gradient, DefaultIsOpaqueWhite) {
  Gradient g;
  EXPECT_EQ(g.mode(), GradientMode::Blend);
  for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) ExpectColor(g.Evaluate(t), Color::White());
}

TEST(Gradient, BlendAndFixedKnownValues) {
  struct Case { const char* name; GradientMode mode; float t; Color expected; };
  // At 0.35 the colour is a quarter of the way from 0.2 to 0.8, giving 0.75 red and 0.25 blue,
  // while alpha is 0.35 / 0.5 = 0.7. Fixed takes the first key at or after the time: at 0.1 that
  // is red with the alpha key at 0.5, hence alpha 1.
  const Case kCases[] = {
      {"blend before first colour key", GradientMode::Blend, 0.1f, {1, 0, 0, 0.2f}},
      {"blend on first key", GradientMode::Blend, 0.2f, {1, 0, 0, 0.4f}},
      {"blend middle", GradientMode::Blend, 0.5f, {0.5f, 0, 0.5f, 1}},
      {"blend quarter of segment", GradientMode::Blend, 0.35f, {0.75f, 0, 0.25f, 0.7f}},
      {"blend after last key", GradientMode::Blend, 0.9f, {0, 0, 1, 1}},
      {"blend clamps below 0", GradientMode::Blend, -3, {1, 0, 0, 0}},
      {"blend clamps above 1", GradientMode::Blend, 3, {0, 0, 1, 1}},
      {"fixed before first key", GradientMode::Fixed, 0.1f, {1, 0, 0, 1}},
      {"fixed at start", GradientMode::Fixed, 0, {1, 0, 0, 0}},
      {"fixed on first key", GradientMode::Fixed, 0.2f, {1, 0, 0, 1}},
      {"fixed takes the right key", GradientMode::Fixed, 0.21f, {0, 0, 1, 1}},
      {"fixed on last key", GradientMode::Fixed, 0.8f, {0, 0, 1, 1}},
      {"fixed after last key", GradientMode::Fixed, 0.95f, {0, 0, 1, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectColor(RedToBlue(c.mode).Evaluate(c.t), c.expected);
  }
}

TEST(Gradient, KeysAreClampedAndSorted) {
  Gradient g;
  // Times 1.5 and -1 become 1 and 0, leaving black, white, green in order. At 0.75 the colour is
  // halfway from white to green. The single alpha key holds at both sampled times.
  g.SetKeys({{Color(0, 1, 0), 1.5f}, {Color(1, 1, 1), 0.5f}, {Color(0, 0, 0), -1}}, {{0.5f, 0.5f}});
  ASSERT_EQ(g.colorKeys().size(), 3u);
  EXPECT_FLOAT_EQ(g.colorKeys().front().time, 0);
  EXPECT_FLOAT_EQ(g.colorKeys().back().time, 1);
  ExpectColor(g.Evaluate(0.25f), {0.5f, 0.5f, 0.5f, 0.5f});
  ExpectColor(g.Evaluate(0.75f), {0.5f, 1, 0.5f, 0.5f});
}

TEST(Gradient, SharedTimesAndEmptyLists) {
  // Two keys at one time make a hard edge, not a division by zero.
  Gradient edge;
  edge.SetKeys({{Color(1, 0, 0), 0}, {Color(1, 0, 0), 0.5f}, {Color(0, 0, 1), 0.5f}, {Color(0, 0, 1), 1}},
               {{1, 0}});
  ExpectColor(edge.Evaluate(0.49f), {1, 0, 0, 1});
  // At the shared time the key listed later wins, so sorting must keep the given order of equal
  // times.
  ExpectColor(edge.Evaluate(0.5f), {0, 0, 1, 1});

  Gradient empty;
  // Empty lists give the same opaque white as a new gradient.
  empty.SetKeys({}, {});
  ExpectColor(empty.Evaluate(0.3f), Color::White());
}

}  // namespace
