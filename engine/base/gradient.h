// Colour ramps set in the editor (the finger colours on the grid): colour and
// alpha keys along 0..1, blended or stepped.
#pragma once

#include <vector>

#include "engine/base/math.h"

namespace eng {

// A colour at a position 0..1; only its rgb is used (alpha has its own keys).
struct GradientColorKey {
  Color color;
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode {
  Blend,  // linear between neighbouring keys
  Fixed,  // each key's value holds over the stretch that ends at it
};

// A colour ramp over 0..1. Plain value type; not synchronised (main thread in
// practice). A new gradient runs white to white at alpha 1.
class Gradient {
 public:
  Gradient();

  // Replaces both key lists. Times are clamped to [0, 1] and the keys sorted
  // by time (keys with equal times keep their order). An empty list evaluates
  // as white (colour) or 1 (alpha).
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return mColorKeys; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return mAlphaKeys; }

  GradientMode mode() const { return mMode; }
  void SetMode(GradientMode mode) { mMode = mode; }

  // The colour at `t` (clamped to [0, 1]); rgb and alpha are found separately
  // from their own keys. Before the first key its value, after the last key
  // its value. Blend: linear between the keys around t. Fixed: the value of
  // the first key whose time is >= t. Allocates nothing.
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> mColorKeys;
  std::vector<GradientAlphaKey> mAlphaKeys;
  GradientMode mMode = GradientMode::Blend;
};

}  // namespace eng
