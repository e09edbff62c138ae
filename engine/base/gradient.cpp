// Gradient evaluation: one lookup over the colour keys, one over the alpha keys.
#include "engine/base/gradient.h"

#include <algorithm>
#include <utility>

namespace eng {
namespace {

struct Rgb {
  float r, g, b;
};

Rgb ValueOf(const GradientColorKey& key) { return {key.color.r, key.color.g, key.color.b}; }
float ValueOf(const GradientAlphaKey& key) { return key.alpha; }

Rgb Mix(Rgb a, Rgb b, float t) {
  return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t)};
}
float Mix(float a, float b, float t) { return LerpUnclamped(a, b, t); }

// Shared lookup for both key kinds; `keys` is sorted and not empty.
template <typename Key>
auto Sample(const std::vector<Key>& keys, GradientMode mode, float t) {
  if (t <= keys.front().time) return ValueOf(keys.front());
  if (t > keys.back().time) return ValueOf(keys.back());
  if (mode == GradientMode::Fixed) {
    auto at = std::lower_bound(keys.begin(), keys.end(), t,
                               [](const Key& k, float time) { return k.time < time; });
    return ValueOf(*at);
  }
  // First key strictly after t, so the segment never has zero length.
  auto right = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float time, const Key& k) { return time < k.time; });
  if (right == keys.end()) return ValueOf(keys.back());  // t sits on the last key
  const Key& k0 = *(right - 1);
  const Key& k1 = *right;
  return Mix(ValueOf(k0), ValueOf(k1), (t - k0.time) / (k1.time - k0.time));
}

template <typename Key>
void ClampAndSort(std::vector<Key>& keys) {
  for (Key& key : keys) key.time = Clamp01(key.time);
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient()
    : mColorKeys{{Color::White(), 0}, {Color::White(), 1}}, mAlphaKeys{{1, 0}, {1, 1}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  ClampAndSort(colorKeys);
  ClampAndSort(alphaKeys);
  mColorKeys = std::move(colorKeys);
  mAlphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
  t = Clamp01(t);
  if (!(t == t)) t = 0;  // NaN reads as the start
  Rgb rgb = mColorKeys.empty() ? Rgb{1, 1, 1} : Sample(mColorKeys, mMode, t);
  float alpha = mAlphaKeys.empty() ? 1.0f : Sample(mAlphaKeys, mMode, t);
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace eng
