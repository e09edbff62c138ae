/*
 * Checks that a seed fixes the sequence of draws and that integer and float draws keep to their
 * bounds. The generator is shared state behind static calls, so each test seeds it before drawing
 * and does not depend on what ran earlier. Fixed seeds also make the statistical checks give the
 * same result on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/base/random.h"

namespace {

using eng::Random;

TEST(Random, SeedFixesTheSequenceOnEveryPlatform) {
  // xorshift128 from the documented seeding, worked out independently.
  Random::InitState(42);
  const std::uint32_t kExpected[] = {4076870683u, 2922739962u, 1700172395u, 2620808347u, 1864723394u};
  for (std::uint32_t expected : kExpected) EXPECT_EQ(Random::NextUInt(), expected);

  Random::InitState(42);
  const int kRange[] = {94, 68, 39, 61, 43};
  // The results match the raw draw scaled by the width, not a remainder: 4076870683 * 100 / 2^32
  // is about 94.9, cut to 94.
  for (int expected : kRange) EXPECT_EQ(Random::Range(0, 100), expected);

  // An xorshift state of all zeros stays zero for good, so seeding must fill in something nonzero
  // even from 0.
  Random::InitState(0);  // a zero seed still runs
  EXPECT_EQ(Random::NextUInt(), 1900725526u);
}

TEST(Random, SameSeedSameMixedSequence) {
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(Random::value());
      out.push_back(static_cast<float>(Random::Range(-5, 5)));
      out.push_back(Random::Range(15.0f, 17.0f));
    }
    return out;
  };
  Random::InitState(1234);
  auto first = draw();
  Random::InitState(1234);
  EXPECT_EQ(draw(), first);
  Random::InitState(1235);
  EXPECT_NE(draw(), first);
}

TEST(Random, IntRangeExcludesMaxAndCoversTheRest) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int n = Random::Range(0, 5);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 5);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 5u);

  for (int i = 0; i < 1000; ++i) {
    // This width is 2^32 - 1, which overflows a signed 32-bit int.
    int n = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(n, INT_MAX);
    ASSERT_EQ(Random::Range(-3, -2), -3);
  }
}

TEST(Random, EmptyIntRangeGivesMinAndKeepsStep) {
  Random::InitState(9);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(7, 3), 7);
  // Both empty ranges must still use up one step each; returning early would shift the later draws
  // of the same seed.
  std::uint32_t third = Random::NextUInt();
  Random::InitState(9);
  Random::NextUInt();
  Random::NextUInt();
  EXPECT_EQ(Random::NextUInt(), third);
}

TEST(Random, FloatRangesStayWithinBoundsInEitherOrder) {
  struct Case { const char* name; float a; float b; };
  const Case kCases[] = {
      {"ordered", 3, 10},
      {"reversed", 10, 3},
      {"poll jitter", 30, 40},
      {"negative", -1, -0.5f},
      {"empty", 2.5f, 2.5f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Random::InitState(99);
    float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b), mid = (lo + hi) / 2;
    int lower = 0, upper = 0;
    for (int i = 0; i < 4000; ++i) {
      float v = Random::Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      (v < mid ? lower : upper)++;
    }
    if (lo < hi) {
      // About 2000 of 4000 draws should fall in each half, so 1700 leaves wide room for chance but
      // catches a skewed range.
      EXPECT_GT(lower, 1700);
      EXPECT_GT(upper, 1700);
    }
  }
}

TEST(Random, ValueSpansTheUnitInterval) {
  Random::InitState(2024);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 1);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

}  // namespace
