// The markup of the game's labels: colours, underlines, links, monospaced
// digits and inline sprites, parsed into runs of equally styled text.
//
// Tags understood (tag names in any letter case):
//   <color=#RRGGBBAA> <color=#RRGGBB> <#RRGGBBAA> <#RRGGBB>   ... </color>
//   <u> ... </u>
//   <link=ID> or <link="ID">                                  ... </link>
//   <mspace=N> (N pixels; also "Npx") or <mspace=Nem> (N times the font size)
//                                                             ... </mspace>
//   <sprite index= N>, <sprite index=N>, <sprite=N>   (spaces around '=' allowed)
// Colours and links nest: a closing tag returns to the enclosing one. <u>
// nests by count. A new <mspace> replaces the one in force. Anything else
// between '<' and '>' (an unknown tag, a malformed colour, a '<' with no '>')
// stays in the text literally.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

// A monospace advance: `amount` pixels, or `amount` ems when `em` is set.
// An amount of 0 or less means proportional text.
// The largest monospace amount a tag may set (pixels, or em); larger ones are
// taken as this.
inline constexpr float kMaxMonoSpace = 1000;

struct MonoSpace {
  float amount = 0;
  bool em = false;
  // The advance in pixels at a font size; 0 for proportional text.
  float Pixels(float fontSize) const { return amount <= 0 ? 0 : (em ? amount * fontSize : amount); }
  bool operator==(const MonoSpace&) const = default;
};

// A stretch of text with one style, or (when `sprite` >= 0) one inline sprite.
struct RichTextRun {
  std::string text;             // UTF-8, tags removed; empty for a sprite
  std::optional<Rgba8> color;   // the label's own colour when empty
  bool underline = false;
  std::string link;             // empty outside links
  MonoSpace mono;
  int sprite = -1;              // sprite index, or -1 for text
  bool operator==(const RichTextRun&) const = default;
};

// Splits `markup` into runs. Neighbouring runs always differ in style (each
// sprite is a run of its own). Never fails: what is not a tag is text.
std::vector<RichTextRun> ParseRichText(std::string_view markup);

}  // namespace eng
