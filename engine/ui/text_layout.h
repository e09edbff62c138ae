// Places the runs of a rich-text label into lines inside the label's box:
// word wrap, alignment, monospaced runs, sprites, underlines, and which link
// lies under a point.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/render/font_cache.h"
#include "engine/ui/rich_text.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// How a label lays out its text.
struct TextStyle {
  int fontSize = 32;                  // pixels (the em size)
  Rgba8 color{255, 255, 255, 255};    // colour of runs without their own
  FontFace face = FontFace::Sans;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  // The label's box. Text wraps at boxWidth when `wrap` is set and boxWidth > 0;
  // alignment uses the box (a zero side aligns against the text's own extent).
  float boxWidth = 0;
  float boxHeight = 0;
  bool wrap = true;
  // Off: the text is shown as it is, tags and all (a label without rich text).
  bool richText = true;
  // Pixels per unit of the label's own measures, when the label is drawn
  // scaled. A fixed monospace amount ("<mspace=60>") is in those units, like
  // the label's font size, so it is scaled with the font; and lines break
  // where they break at the label's own size, so a drawn label wraps as its
  // measured size said it would.
  float unitScale = 1;
  bool operator==(const TextStyle&) const = default;
};

// One placed character or sprite. Coordinates are in the label's box, y down.
struct PlacedGlyph {
  char32_t codepoint = 0;  // 0 for a sprite
  int sprite = -1;
  int run = 0;             // index into runs()
  int line = 0;
  float x = 0;             // left of the glyph's cell (pen position)
  float advance = 0;       // width of the cell
  float inkX = 0;          // where the glyph's picture goes (centred in monospace cells)
  Rgba8 color;
};

struct PlacedLine {
  float x = 0;        // left edge after alignment
  float y = 0;        // top
  float width = 0;    // without trailing spaces
  float height = 0;   // the font's line skip
  float baseline = 0; // y of the baseline
  int firstGlyph = 0;
  int glyphCount = 0;
};

struct UnderlineBar {
  float x = 0, y = 0, w = 0, h = 0;
  Rgba8 color;
};

// The laid-out form of one label's text. Build() again whenever text or style
// change; otherwise keep it. Main thread only (it reads the FontCache).
class TextLayout {
 public:
  // Lays out `runs` with `style`, measuring through `fonts` (not kept).
  // Wrapping breaks after spaces; a word longer than the width is broken
  // between characters; '\n' always starts a new line. Spaces at the end of a
  // wrapped line do not count towards its width. Monospaced runs give every
  // character the run's advance, the glyph centred in its cell. A sprite is a
  // square of the font size with that advance.
  void Build(FontCache& fonts, std::span<const RichTextRun> runs, const TextStyle& style);

  // Width of the widest line and height of all lines: the size the label
  // would like to be (after wrapping at the box width).
  float preferredWidth() const { return mPreferredWidth; }
  float preferredHeight() const { return mPreferredHeight; }

  // The link id of the character whose cell holds (x, y) in box coordinates;
  // empty when there is none there (or the link id is empty).
  std::string_view LinkAt(float x, float y) const;

  const std::vector<RichTextRun>& runs() const { return mRuns; }
  const TextStyle& style() const { return mStyle; }
  const std::vector<PlacedGlyph>& glyphs() const { return mGlyphs; }
  const std::vector<PlacedLine>& lines() const { return mLines; }
  const std::vector<UnderlineBar>& underlines() const { return mUnderlines; }

 private:
  std::vector<RichTextRun> mRuns;
  TextStyle mStyle;
  std::vector<PlacedGlyph> mGlyphs;
  std::vector<PlacedLine> mLines;
  std::vector<UnderlineBar> mUnderlines;
  float mPreferredWidth = 0;
  float mPreferredHeight = 0;
};

// Decodes the next UTF-8 code point of `text` at `pos` and advances `pos`;
// bytes that are not valid UTF-8 give U+FFFD, one byte at a time.
char32_t NextCodepoint(std::string_view text, size_t& pos);

}  // namespace eng
