// The game's one source of random numbers (poll jitter, rotating messages,
// test texts). Seedable so a run can be repeated exactly.
#pragma once

#include <cstdint>

namespace eng {

// Static functions over one global generator. Main thread only.
//
// The generator is Marsaglia's xorshift128 (shifts 11, 8, 19) over four 32-bit
// words. InitState(seed) sets the words to
//   x = seed, y = 1812433253 * x + 1, z = 1812433253 * y + 1, w = 1812433253 * z + 1
// (mod 2^32). Everything is 32-bit integer arithmetic, so a seed gives the same
// sequence on every platform. Before any InitState the generator is seeded
// once from the system's entropy source.
class Random {
 public:
  Random() = delete;

  // Restarts the sequence from `seed`.
  static void InitState(std::uint32_t seed);

  // The next raw 32-bit draw; every other function consumes exactly one.
  static std::uint32_t NextUInt();

  // A uniform float in [0, 1], both ends possible: the low 23 bits of one
  // draw divided by 2^23 - 1.
  static float value();

  // A whole number with minInclusive <= n < maxExclusive, uniform to within
  // (maxExclusive - minInclusive) / 2^32 (the draw is scaled, not rejected). When
  // maxExclusive <= minInclusive the range is empty and minInclusive is
  // returned (still consuming a draw, so sequences stay in step).
  static int Range(int minInclusive, int maxExclusive);

  // A uniform float between a and b, both ends possible; the bounds may come
  // in either order (the result always lies between them).
  static float Range(float a, float b);
};

}  // namespace eng
