// How big a label's text is and which link lies under a point: asked by the
// layout and by link taps, answered by the renderer's text engine once fonts
// are loaded, or by a simple fixed-advance stand-in before that (and in tests).
#pragma once

#include <string>

#include "engine/base/math.h"

namespace eng {

class TextLabel;

// Measures label text. Implementations must not keep the label. Main thread only.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width of the widest line and the total height of the label's text at its
  // font size; lines wrap at `maxWidth` when the label wraps and maxWidth > 0.
  virtual Vec2 Measure(const TextLabel& label, float maxWidth) const = 0;
  // The id of the link under `localPoint` (the label's local space, relative
  // to its pivot), laid out in the label's current rectangle; "" when none.
  virtual std::string LinkAt(const TextLabel& label, Vec2 localPoint) const = 0;

  // The measurer in use: the one set last, or the stand-in.
  static const TextMeasurer& Current();
  // nullptr goes back to the stand-in. The caller keeps `measurer` alive
  // until it is replaced.
  static void SetCurrent(const TextMeasurer* measurer);
};

// The stand-in: every character (UTF-8 code point) advances 0.5 x font size,
// lines are 1.2 x font size high, wrapping breaks at spaces (or inside a word
// longer than a line). With rich text on, <...> tags take no room and
// <link=id>...</link> marks links.
class FallbackTextMeasurer final : public TextMeasurer {
 public:
  static constexpr float kAdvance = 0.5f;
  static constexpr float kLineHeight = 1.2f;
  Vec2 Measure(const TextLabel& label, float maxWidth) const override;
  std::string LinkAt(const TextLabel& label, Vec2 localPoint) const override;
};

}  // namespace eng
