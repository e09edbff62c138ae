// Editor-authored curves that shape fades, pulses and swings: a list of keys
// joined by cubic Hermite segments.
#pragma once

#include <initializer_list>
#include <vector>

namespace eng {

// One point of a curve with the slopes it leaves (out) and arrives (in) with.
// A non-finite tangent on either side of a segment makes it a step.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A curve over time, keys kept sorted by time with at most one key per time.
// Plain value type; not synchronised (main thread in practice).
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; a key at a time already taken is dropped with a warning.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(const std::vector<Keyframe>& keys);

  // A straight line from (t0, v0) to (t1, v1); both tangents are the slope.
  // t0 == t1 gives a single key holding v0.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // An S-shaped ease from (t0, v0) to (t1, v1): both tangents 0.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // Holds `value` from t0 to t1 (and everywhere else).
  static AnimationCurve Constant(float t0, float t1, float value);

  // Inserts `key` at its place by time and returns its index; returns -1 and
  // leaves the curve unchanged when a key already sits at that time.
  int AddKey(const Keyframe& key);
  // Removes the key at `index`; false (nothing changes) when out of range.
  bool RemoveKey(int index);
  const std::vector<Keyframe>& keys() const { return mKeys; }
  int length() const { return static_cast<int>(mKeys.size()); }

  // The curve's value at `t`: the Hermite segment between the keys around t
  // (left key's outTangent, right key's inTangent, both scaled by the segment
  // length); the first key's value before it and the last key's after it; a
  // single key's value everywhere; 0 with no keys. A step segment holds the
  // left key's value. Allocates nothing.
  float Evaluate(float t) const;

 private:
  std::vector<Keyframe> mKeys;
};

}  // namespace eng
