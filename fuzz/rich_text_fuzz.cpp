// Rich-text labels (the server's "hub_message" is one): any markup parses
// and lays out, with any font size and box, without undefined behaviour.
#include <memory>

#include "engine/render/font_cache.h"
#include "engine/render/render_target.h"
#include "engine/ui/rendered_text.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  static std::unique_ptr<eng::FontCache> fonts = eng::FontCache::Create();
  if (!fonts || size < 3) return 0;
  eng::TextStyle style;
  style.fontSize = 1 + data[0] % 128;
  style.boxWidth = static_cast<float>(data[1] * 8);
  style.boxHeight = static_cast<float>(data[2] * 8);
  style.wrap = (data[0] & 0x80) != 0;
  const auto runs = eng::ParseRichText(fuzz::AsText(data + 3, size - 3));
  eng::TextLayout layout;
  layout.Build(*fonts, runs, style);
  (void)layout.LinkAt(style.boxWidth / 2, style.boxHeight / 2);
  // And drawn, as a label is: the renderer sizes its picture from the glyphs.
  static std::unique_ptr<eng::RenderTarget> target = eng::RenderTarget::Create(64, 64);
  eng::RenderedText label;
  label.Update(*fonts, fuzz::AsText(data + 3, size - 3), style);
  if (target) label.Draw(*target, 0, 0);
  return 0;
}
