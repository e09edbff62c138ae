// The fixed-advance stand-in text measurer, and the current-measurer switch.
#include "engine/ui/text_measurer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/text_label.h"

namespace eng {
namespace {

// Lays text out on a grid of equal cells. Lay() gives each character a line and a column, and
// Measure() and LinkAt() both read that result, so for equal widths they agree on where lines
// break. The result sits in one shared scratch that the next call overwrites.
const TextMeasurer* gCurrent = nullptr;

struct Glyph {
  int line;
  int col;
  int link;  // index into the link ids, -1 outside links
  bool space;
};

// Reused between calls so measuring every frame allocates nothing once warm.
struct Scratch {
  std::vector<Glyph> glyphs;
  std::vector<std::string> links;
  int lines = 0;
};

// The reference stays valid only until the next call. Empty text gives zero lines.
Scratch& Lay(const TextLabel& label, float maxWidth) {
  static Scratch s;
  s.glyphs.clear();
  s.links.clear();
  s.lines = 0;
  const std::string& text = label.text;
  if (text.empty()) return s;
  const float advance = FallbackTextMeasurer::kAdvance * label.fontSize;
  int maxChars = 0;
  // 0 means no wrapping; otherwise at least one character fits. At font size 20 the advance is 10,
  // so a maxWidth of 45 gives 4.
  if (label.wrapping && maxWidth > 0 && advance > 0) maxChars = std::max(1, static_cast<int>(maxWidth / advance));
  int line = 0, col = 0, wordStart = -1, link = -1;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (label.richText && c == '<') {
      const size_t close = text.find('>', i);
      // A '<' that is never closed falls through and takes a cell like other characters.
      if (close != std::string::npos) {
        const std::string_view tag(text.data() + i + 1, close - i - 1);
        if (tag.starts_with("link=")) {
          std::string_view id = tag.substr(5);
          if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front()) {
            id = id.substr(1, id.size() - 2);
          }
          // Links do not nest: a new opening tag replaces the current link, and one closing tag
          // ends it.
          s.links.emplace_back(id);
          link = static_cast<int>(s.links.size()) - 1;
        } else if (tag == "/link") {
          link = -1;
        }
        i = close + 1;
        continue;
      }
    }
    // One code point: skip its continuation bytes.
    size_t next = i + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    i = next;
    if (c == '\n') {
      ++line;
      col = 0;
      wordStart = -1;
      continue;
    }
    // Spaces skip the wrap check, so they may run past maxChars; the width counts ignore them.
    if (c == ' ') {
      s.glyphs.push_back({line, col++, link, true});
      wordStart = -1;
      continue;
    }
    if (maxChars > 0 && col >= maxChars) {
      ++line;
      // With maxChars 5, "ab cdef" overflows at 'e': "cd" moves from columns 3 and 4 to 0 and 1,
      // and 'e' lands in column 2. A word already starting at column 0 is split here instead.
      if (wordStart >= 0 && s.glyphs[wordStart].col > 0) {
        // The word that does not fit moves down whole.
        const int shift = s.glyphs[wordStart].col;
        for (size_t k = wordStart; k < s.glyphs.size(); ++k) {
          s.glyphs[k].line = line;
          s.glyphs[k].col -= shift;
        }
        col -= shift;
      } else {
        col = 0;
        wordStart = -1;
      }
    }
    if (wordStart < 0) wordStart = static_cast<int>(s.glyphs.size());
    s.glyphs.push_back({line, col++, link, false});
  }
  // A trailing '\n' counts as a further, empty line: "a\n" gives 2.
  s.lines = line + 1;
  return s;
}

int LineChars(const Scratch& s, int line) {
  int chars = 0;
  for (const Glyph& g : s.glyphs) {
    if (g.line == line && !g.space) chars = std::max(chars, g.col + 1);
  }
  return chars;
}

}  // namespace

const TextMeasurer& TextMeasurer::Current() {
  static const FallbackTextMeasurer fallback;
  return gCurrent ? *gCurrent : fallback;
}

void TextMeasurer::SetCurrent(const TextMeasurer* measurer) { gCurrent = measurer; }

Vec2 FallbackTextMeasurer::Measure(const TextLabel& label, float maxWidth) const {
  const Scratch& s = Lay(label, maxWidth);
  int widest = 0;
  for (const Glyph& g : s.glyphs) {
    if (!g.space) widest = std::max(widest, g.col + 1);
  }
  return {widest * kAdvance * label.fontSize, s.lines * kLineHeight * label.fontSize};
}

std::string FallbackTextMeasurer::LinkAt(const TextLabel& label, Vec2 p) const {
  const Rect r = label.gameObject().rectTransform().rect();
  const Scratch& s = Lay(label, r.width);
  if (s.links.empty() || s.lines == 0) return {};
  const float advance = kAdvance * label.fontSize;
  const float lineHeight = kLineHeight * label.fontSize;
  if (advance <= 0 || lineHeight <= 0) return {};
  // Local y points up. With height 100, two lines of 24 and a fraction of 0.5, the text starts 26
  // below yMax.
  const float top = r.yMax() - (r.height - s.lines * lineHeight) * VerticalFractionFromTop(label.alignment);
  const float lineF = std::floor((top - p.y) / lineHeight);
  if (lineF < 0 || lineF >= s.lines) return {};
  const int line = static_cast<int>(lineF);
  // Each line is aligned by its own width, without trailing spaces.
  const float left = r.x + (r.width - LineChars(s, line) * advance) * HorizontalFraction(label.alignment);
  const float colF = std::floor((p.x - left) / advance);
  if (colF < 0) return {};
  const int col = static_cast<int>(colF);
  for (const Glyph& g : s.glyphs) {
    if (g.line == line && g.col == col) return g.link >= 0 ? s.links[g.link] : std::string();
  }
  return {};
}

}  // namespace eng
