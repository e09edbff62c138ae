// Line breaking and placement of rich-text runs.
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Turns styled runs into placed glyphs, lines and underline bars, and finds the link under a
// point. Build measures every item, splits the items into ranges, places them line by line and
// then derives the underlines from the placed glyphs; each pass reads the results of the one
// before, so their order is fixed. Glyphs refer to their run by index, which is why Build keeps
// its own copy of the runs for LinkAt.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace

// Needs pos inside the text. Malformed input yields U+FFFD and moves on by one byte, so a caller's
// loop always advances. Example: E2 82 AC gives 2, then 130, then 8364 (U+20AC), and pos moves by
// 3.
char32_t NextCodepoint(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // The sequence's last byte would lie past the end of the text.
  if (pos + extra >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(pos + k);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms (C0 80 decodes to 0, below the two-byte minimum of 0x80), surrogates
  // and values past the Unicode range.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += extra + 1;
  return cp;
}

void TextLayout::Build(FontCache& fonts, std::span<const RichTextRun> runs, const TextStyle& style) {
  mRuns.assign(runs.begin(), runs.end());
  mStyle = style;
  mGlyphs.clear();
  mLines.clear();
  mUnderlines.clear();
  mPreferredWidth = 0;
  mPreferredHeight = 0;

  const int size = std::clamp(style.fontSize, FontCache::kMinPixelSize, FontCache::kMaxPixelSize);
  const FontMetrics& metrics = fonts.Metrics(style.face, size);

  // 1. Every character and sprite with its advance; kerning only between
  // neighbours of one proportional run.
  struct Item {
    // 0 for a sprite, which is thus neither newline nor space and wraps like a letter.
    char32_t cp;
    int run;
    float advance;
    float inkX;          // ink offset inside the cell
    float breakAdvance;  // the advance line breaking counts (see below)
  };
  // Glyph widths do not scale exactly with the size (hinting, whole-pixel
  // advances), so a label drawn scaled could wrap where its measured size
  // did not and overflow its box. Lines are therefore broken with the widths
  // at the label's own size, scaled to pixels, and only drawn at this size.
  const bool scaled = style.unitScale > 0 && std::fabs(style.unitScale - 1) > 1e-3f;
  // For example, size 27 at unitScale 1.5 is measured at 18, and those widths are multiplied by
  // 1.5.
  const int unitSize =
      scaled ? std::clamp(static_cast<int>(std::lround(static_cast<float>(size) / style.unitScale)),
                          FontCache::kMinPixelSize, FontCache::kMaxPixelSize)
             : size;
  const float toPixels = scaled ? style.unitScale : 1;
  std::vector<Item> items;
  for (int r = 0; r < static_cast<int>(mRuns.size()); ++r) {
    const RichTextRun& run = mRuns[r];
    // Em amounts follow the drawn size already; pixel amounts are in label units and still need
    // unitScale.
    const float mono = run.mono.em ? run.mono.Pixels(static_cast<float>(size))
                                   : run.mono.Pixels(static_cast<float>(size)) * style.unitScale;
    if (run.sprite >= 0) {
      // The cell never gets narrower than the picture: at size 20 with a monospace of 30, the
      // sprite sits 5 pixels in.
      const float cell = std::max(mono, static_cast<float>(size));
      items.push_back(Item{0, r, cell, (cell - size) / 2, cell});
      continue;
    }
    char32_t previous = 0;
    for (size_t pos = 0; pos < run.text.size();) {
      const char32_t cp = NextCodepoint(run.text, pos);
      // Dropped, so "\r\n" counts as one line break.
      if (cp == U'\r') continue;
      if (cp == U'\n') {
        items.push_back(Item{cp, r, 0, 0, 0});
        previous = 0;
        continue;
      }
      const Glyph& glyph = fonts.GetGlyph(style.face, size, cp);
      if (mono > 0) {
        // Centres the glyph in its cell; one wider than the cell gets a negative offset and
        // overhangs both sides.
        items.push_back(Item{cp, r, mono, (mono - glyph.advance) / 2, mono});
      } else {
        const float unitAdvance =
            scaled ? static_cast<float>(fonts.GetGlyph(style.face, unitSize, cp).advance) * toPixels
                   : static_cast<float>(glyph.advance);
        if (previous != 0 && !items.empty()) {
          // A pair's kerning is known only at its second character, so it is added to the advance
          // of the first, the item at the back.
          items.back().advance += fonts.Kerning(style.face, size, previous, cp);
          items.back().breakAdvance +=
              scaled ? fonts.Kerning(style.face, unitSize, previous, cp) * toPixels : fonts.Kerning(style.face, size, previous, cp);
        }
        items.push_back(Item{cp, r, static_cast<float>(glyph.advance), 0, unitAdvance});
      }
      previous = cp;
    }
  }

  // 2. Greedy line breaking into [begin, end) ranges of items.
  struct Range {
    size_t begin, end;
  };
  std::vector<Range> ranges;
  const bool wraps = style.wrap && style.boxWidth > 0;
  size_t lineStart = 0;
  size_t breakAt = 0;  // first item after the last space run of this line, 0 = none
  float pen = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.cp == U'\n') {
      // The newline item belongs to neither line.
      ranges.push_back(Range{lineStart, i});
      lineStart = i + 1;
      breakAt = 0;
      pen = 0;
      continue;
    }
    const bool space = IsSpace(item.cp);
    // Spaces never cause a break and may hang past the edge. Requiring an earlier item on the line
    // lets a single oversized glyph stand alone instead of producing empty lines.
    if (wraps && !space && i > lineStart && pen + item.breakAdvance > style.boxWidth) {
      // Without a space to break at, the word is split before this item. With advances of 10 and a
      // box of 50, "aaa bbb" overflows at the second b and breaks before the first.
      const size_t next = breakAt > lineStart ? breakAt : i;
      ranges.push_back(Range{lineStart, next});
      lineStart = next;
      breakAt = 0;
      pen = 0;
      // Items carried over to the new line count towards its width.
      for (size_t k = lineStart; k < i; ++k) pen += items[k].breakAdvance;
    }
    pen += item.breakAdvance;
    if (space) breakAt = i + 1;
  }
  // Text ending in '\n' ends with an empty line.
  if (!items.empty()) ranges.push_back(Range{lineStart, items.size()});

  // 3. Place the lines.
  const float lineHeight = static_cast<float>(metrics.lineSkip);
  float widest = 0;
  for (const Range& range : ranges) {
    PlacedLine line;
    line.height = lineHeight;
    line.firstGlyph = static_cast<int>(mGlyphs.size());
    float x = 0, inkWidth = 0;
    for (size_t k = range.begin; k < range.end; ++k) {
      const Item& item = items[k];
      const RichTextRun& run = mRuns[item.run];
      PlacedGlyph g;
      g.codepoint = item.cp;
      g.sprite = run.sprite;
      g.run = item.run;
      g.line = static_cast<int>(mLines.size());
      g.x = x;
      g.advance = item.advance;
      g.inkX = x + item.inkX;
      g.color = run.color.value_or(style.color);
      mGlyphs.push_back(g);
      x += item.advance;
      // Trailing spaces stay out of the width, so they do not shift centred or right-aligned
      // lines.
      if (!IsSpace(item.cp)) inkWidth = x;
    }
    line.glyphCount = static_cast<int>(mGlyphs.size()) - line.firstGlyph;
    line.width = inkWidth;
    widest = std::max(widest, inkWidth);
    mLines.push_back(line);
  }
  mPreferredWidth = widest;
  // Empty text has no lines, hence height 0.
  mPreferredHeight = lineHeight * static_cast<float>(mLines.size());

  // Without a box width, lines align against the widest one, known only now; glyph positions were
  // line-relative until here.
  const float alignWidth = style.boxWidth > 0 ? style.boxWidth : widest;
  const float alignHeight = style.boxHeight > 0 ? style.boxHeight : mPreferredHeight;
  float top = 0;
  // Text taller than the box gets a negative top: 80 in 50 starts at -15.
  if (style.vAlign == VAlign::Middle) top = std::floor((alignHeight - mPreferredHeight) / 2);
  if (style.vAlign == VAlign::Bottom) top = alignHeight - mPreferredHeight;
  for (size_t l = 0; l < mLines.size(); ++l) {
    PlacedLine& line = mLines[l];
    float left = 0;
    if (style.hAlign == HAlign::Center) left = std::floor((alignWidth - line.width) / 2);
    if (style.hAlign == HAlign::Right) left = alignWidth - line.width;
    line.x = left;
    line.y = top + lineHeight * static_cast<float>(l);
    line.baseline = line.y + static_cast<float>(metrics.ascent);
    for (int k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
      mGlyphs[k].x += left;
      mGlyphs[k].inkX += left;
    }
  }

  // 4. Underlines: one bar per stretch of underlined glyphs of one colour on
  // a line, not reaching into the line's trailing spaces.
  const float thickness = std::max(1.0f, std::round(size / 14.0f));
  // Size 28 gives a bar 2 thick, 3 below the baseline.
  const float offset = std::max(1.0f, std::round(size * 0.1f));
  for (const PlacedLine& line : mLines) {
    const float lineEnd = line.x + line.width;
    UnderlineBar bar;
    bool open = false;
    for (int k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
      const PlacedGlyph& g = mGlyphs[k];
      const bool under = mRuns[g.run].underline && g.x < lineEnd;
      // Neighbouring runs of one colour share a bar.
      if (open && (!under || !(g.color == bar.color))) {
        mUnderlines.push_back(bar);
        open = false;
      }
      if (!under) continue;
      if (!open) {
        bar = UnderlineBar{g.x, line.baseline + offset, 0, thickness, g.color};
        open = true;
      }
      bar.w = std::min(g.x + g.advance, lineEnd) - bar.x;
    }
    // A bar that reaches the line's end is still open here.
    if (open) mUnderlines.push_back(bar);
  }
}

std::string_view TextLayout::LinkAt(float x, float y) const {
  for (const PlacedLine& line : mLines) {
    if (y < line.y || y >= line.y + line.height) continue;
    for (int k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
      const PlacedGlyph& g = mGlyphs[k];
      // Tests the whole advance cell, not the ink, so gaps between letters hit too. The view
      // points into the stored runs; do not keep it across a Build.
      if (x >= g.x && x < g.x + g.advance) return mRuns[g.run].link;
    }
  }
  return {};
}

}  // namespace eng
