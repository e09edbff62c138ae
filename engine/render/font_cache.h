// Fonts for every label in the game: finds a font file on the system, opens
// it through SDL_ttf at the pixel sizes asked for and keeps each rendered
// glyph, so text that is laid out again costs no FreeType work.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

// The typefaces a label can ask for.
enum class FontFace { Sans, Mono };

// Vertical metrics of a font at one pixel size, in pixels.
struct FontMetrics {
  int ascent = 0;    // baseline below the line top
  int descent = 0;   // below the baseline (positive)
  int height = 0;    // ascent + descent
  int lineSkip = 0;  // distance between the tops of two lines
};

// One glyph at one size: its advance, ink extents and (for glyphs with ink)
// a white picture with coverage in alpha, to be tinted when drawn. The
// picture's top-left goes at (pen x + offsetX, line top).
struct Glyph {
  int advance = 0;
  int minX = 0;
  int maxX = 0;
  int offsetX = 0;
  std::unique_ptr<Texture> image;  // null for blank glyphs (space)
};

// Opens fonts and caches glyphs. Keeps SDL_ttf initialised while it lives (the
// library counts its users). Everything a FontCache hands out stays valid until
// Clear() or its destruction. Main thread only; not copyable.
class FontCache {
 public:
  // Sizes outside this range are clamped to it.
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 512;

  // The font file for `face`: $TOVALIN_FONT (or $TOVALIN_MONO_FONT for Mono)
  // when it names a file, else fontconfig's match for the face's family
  // (a substituted family is logged as a warning). Returns an empty path and
  // sets `error` (when given) when fontconfig finds no file.
  static std::string FindFontFile(FontFace face, std::string* error = nullptr);
  // Fontconfig's best file for `family` (a fontconfig name such as
  // "DejaVu Sans:bold"), with the family it matched in `matchedFamily`;
  // "" when there is none.
  static std::string MatchFamily(const std::string& family, std::string* matchedFamily = nullptr);

  // A cache over the system fonts. Returns null and sets `error` when SDL_ttf
  // cannot start or no Sans font file exists. The Mono face is looked up on
  // first use; without one, Mono text falls back to Sans (logged once).
  static std::unique_ptr<FontCache> Create(std::string* error = nullptr);
  // The same with an explicit font file for Sans (and for Mono when not empty).
  // Returns null and sets `error` when the file cannot be opened as a font.
  static std::unique_ptr<FontCache> CreateWithFiles(const std::string& sansFile, const std::string& monoFile,
                                                     std::string* error = nullptr);

  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Metrics at `pixelSize`. Never null for the Sans face; falls back to it.
  const FontMetrics& Metrics(FontFace face, int pixelSize);
  // The glyph of `codepoint` at `pixelSize`, rendered on first use. A code
  // point the font lacks gives the font's missing-glyph box. Never null.
  const Glyph& GetGlyph(FontFace face, int pixelSize, char32_t codepoint);
  // Extra horizontal distance between two neighbouring glyphs (usually <= 0).
  int Kerning(FontFace face, int pixelSize, char32_t previous, char32_t codepoint);

  // Forgets every rendered glyph and closes the opened sizes (memory pressure).
  void Clear();
  // How many glyphs are cached (for tests and diagnostics).
  size_t glyphCount() const { return mGlyphs.size(); }

 private:
  struct SizedFont {
    TTF_Font* font = nullptr;
    FontMetrics metrics;
  };
  FontCache(std::string sansFile, std::string monoFile);
  SizedFont& Font(FontFace face, int pixelSize);
  FontFace Resolve(FontFace face);

  std::string mFiles[2];
  bool mMonoLookedUp = false;
  std::map<std::uint32_t, SizedFont> mFonts;              // key: face << 16 | size
  std::unordered_map<std::uint64_t, Glyph> mGlyphs;      // key: face, size, code point
};

}  // namespace eng
