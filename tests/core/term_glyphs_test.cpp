// Every term of every packaged language can be drawn in the face it is drawn
// with: the body face has all their characters, and terms written in
// capitals (the ones a display label can show) have them in the display
// face too. Numbers, prices and clocks are display text as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/render/font_cache.h"
#include "engine/scene/resources.h"
#include "engine/ui/text_layout.h"

namespace {

using eng::FontCache;
using eng::FontFace;

void CollectStrings(const eng::Json& value, const std::string& key, std::vector<std::pair<std::string, std::string>>& out) {
  if (value.is_string()) {
    out.emplace_back(key, value.get<std::string>());
  } else if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) CollectStrings(it.value(), key + "/" + it.key(), out);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) CollectStrings(value[i], key + "/" + std::to_string(i), out);
  }
}

// The characters a label shows of `text`: tags of rich text left out.
std::vector<char32_t> Shown(const std::string& text) {
  std::vector<char32_t> out;
  bool inTag = false;
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = eng::NextCodepoint(text, pos);
    if (c == U'<') inTag = true;
    if (!inTag && c != U'\n' && c != U' ' && c != U'\t') out.push_back(c);
    if (c == U'>') inTag = false;
  }
  return out;
}

bool HasLowercase(const std::vector<char32_t>& text) {
  for (char32_t c : text) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7)) return true;
  }
  return false;
}

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

TEST(TermGlyphs, EveryTermHasItsGlyphsInTheFaceItIsDrawnWith) {
  std::string error;
  auto fonts = FontCache::Create(&error);
  ASSERT_TRUE(fonts) << error;
  ASSERT_EQ(fonts->Resolve(FontFace::Display), FontFace::Display) << "the display font is installed (scripts/setup)";
  int capitals = 0;
  for (const char* language : {"Localization/Tovalin_2_English", "Localization/Tovalin_2_Spanish"}) {
    const auto text = eng::Resources::LoadText(language);
    ASSERT_TRUE(text) << language;
    std::vector<std::pair<std::string, std::string>> terms;
    CollectStrings(eng::Json::parse(*text), language, terms);
    ASSERT_GT(terms.size(), 50u) << language;
    for (const auto& [key, value] : terms) {
      const auto shown = Shown(value);
      for (char32_t c : shown) {
        EXPECT_TRUE(fonts->HasGlyph(FontFace::Sans, c)) << key << ": the body face lacks '" << Utf8(c) << "'";
      }
      if (shown.empty() || HasLowercase(shown)) continue;
      ++capitals;
      for (char32_t c : shown) {
        EXPECT_TRUE(fonts->HasGlyph(FontFace::Display, c)) << key << ": the display face lacks '" << Utf8(c) << "'";
      }
    }
  }
  EXPECT_GT(capitals, 10) << "menus use terms in capitals";
  for (char32_t c : Shown("0123456789 $ , . : % + - x X / ! ?")) {
    EXPECT_TRUE(fonts->HasGlyph(FontFace::Display, c)) << "numbers and clocks: '" << Utf8(c) << "'";
  }
}

}  // namespace
