// Curve evaluation: find the segment around t and run its Hermite polynomial.
#include "engine/base/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"

namespace eng {

// Builds time-sorted key lists and samples them as cubic Hermite segments. The constructors and
// the ready-made shapes feed their keys through AddKey, which refuses non-finite and repeated
// times, so the times in mKeys strictly increase. Evaluate depends on that order for its binary
// search and for a segment length above zero.
AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
  for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would make the slope below divide by zero.
  if (t0 == t1) return AnimationCurve{{t0, v0, 0, 0}};
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

// With flat ends, EaseInOut(0, 0, 1, 10) gives 1.5625 at t = 0.25 and 5 at t = 0.5.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{{t0, v0, 0, 0}};
  return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  if (t0 == t1) return AnimationCurve{{t0, value, 0, 0}};
  return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) {
    Log::Warning("AnimationCurve: key with a non-finite time ignored");
    return -1;
  }
  // With keys at 0, 1 and 2, a key at 1.5 goes in at index 2 and the old index 2 becomes 3, so
  // indices a caller kept can shift.
  auto at = std::lower_bound(mKeys.begin(), mKeys.end(), key.time,
                             [](const Keyframe& k, float time) { return k.time < time; });
  if (at != mKeys.end() && at->time == key.time) {
    Log::Warning("AnimationCurve: a key already sits at time " + std::to_string(key.time) + "; new key ignored");
    return -1;
  }
  auto inserted = mKeys.insert(at, key);  // may reallocate: measure from the new begin
  return static_cast<int>(inserted - mKeys.begin());
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return false;
  mKeys.erase(mKeys.begin() + index);
  return true;
}

float AnimationCurve::Evaluate(float t) const {
  if (mKeys.empty()) return 0;
  if (!(t > mKeys.front().time)) return mKeys.front().value;  // NaN lands here too
  // Past this line t lies strictly between the first and last key, so the search below returns
  // neither begin nor end.
  if (t >= mKeys.back().time) return mKeys.back().value;
  // First key strictly after t; t is inside, so it has a key on its left.
  auto right = std::upper_bound(mKeys.begin(), mKeys.end(), t,
                                [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& k0 = *(right - 1);
  const Keyframe& k1 = *right;
  // Tested before the polynomial, which an infinite tangent would turn infinite or NaN.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float dt = k1.time - k0.time;
  float s = (t - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  // Linear(0, 0, 2, 10) at t = 0.5: s = 0.25, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875, so
  // 1.40625 + 1.5625 - 0.46875 = 2.5.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace eng
