// A text on a canvas: titles, counters, chat lines, links. Holds what to
// write and how; the renderer lays it out and draws it.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_source.h"
#include "engine/base/rect.h"

namespace eng {

// What the renderer reads: text, fontSize, drawColor(), alignment, wrapping,
// richText (tags are parsed by the renderer) and font. Sizes for layout and
// link hits go through TextMeasurer::Current(). Main thread only.
class TextLabel : public Graphic, public LayoutSource {
 public:
  TextLabel() { raycastTarget = false; }

  std::string text;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrapping = true;
  bool richText = true;
  // A face name the renderer knows: "Display" (titles, big numbers and
  // clocks written in capitals; text with lowercase letters falls back to
  // the body face), "Mono", or empty for the body face.
  std::string font;
  // Art for <sprite index=N> tags: the SVG file (under resources/, as for
  // VectorImage) shown for index N, drawn at the font size. Indices without
  // art show a square in the text colour.
  std::vector<std::string> spriteArt;

  // The text's natural width (unwrapped) and height (wrapped at the current
  // width).
  float preferredWidth() const;
  float preferredHeight() const;
  // The id of the link under `screenPoint` seen through `camera`; "" when
  // there is none (or the point is off the label's plane).
  std::string LinkAt(Vec2 screenPoint, const Camera* camera) const;

  float LayoutPreferredSize(int axis) const override { return axis == 0 ? preferredWidth() : preferredHeight(); }
};

}  // namespace eng
