// The xorshift128 generator behind Random and the mapping of its draws onto ranges.
#include "engine/base/random.h"

#include <algorithm>
#include <random>

namespace eng {
namespace {

constexpr std::uint32_t kSeedMultiplier = 1812433253u;
constexpr std::uint32_t kUnitMask = 0x7FFFFFu;  // 23 bits: exact in a float

struct State {
  std::uint32_t x, y, z, w;
};

State Seeded(std::uint32_t seed) {
  State s;
  s.x = seed;
  s.y = kSeedMultiplier * s.x + 1;
  s.z = kSeedMultiplier * s.y + 1;
  s.w = kSeedMultiplier * s.z + 1;
  return s;
}

State& Global() {
  static State state = Seeded(std::random_device{}());
  return state;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Global() = Seeded(seed); }

std::uint32_t Random::NextUInt() {
  State& s = Global();
  std::uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}

float Random::value() { return static_cast<float>(NextUInt() & kUnitMask) / static_cast<float>(kUnitMask); }

int Random::Range(int minInclusive, int maxExclusive) {
  std::uint32_t draw = NextUInt();
  if (maxExclusive <= minInclusive) return minInclusive;
  // Span up to 2^32 - 1; scaling the draw (instead of taking it modulo) keeps
  // the high, better-mixed bits in charge.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  std::uint64_t offset = (static_cast<std::uint64_t>(draw) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(offset));
}

float Random::Range(float a, float b) {
  float t = value();
  // Weighted sum so t = 0 and t = 1 give a and b exactly; the clamp guards
  // the last bit of rounding in between.
  float result = a * (1 - t) + b * t;
  return std::clamp(result, std::min(a, b), std::max(a, b));
}

}  // namespace eng
