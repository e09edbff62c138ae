// Component-wise comparison of vectors for geometry tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/math.h"

namespace test {

inline void ExpectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace test
