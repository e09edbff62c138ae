// Font lookup on the system and the glyph cache over SDL_ttf.
#include "engine/render/font_cache.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/base/log.h"

namespace eng {
namespace {

// The families the game's labels are drawn in.
constexpr const char* kSansFamily = "DejaVu Sans";
constexpr const char* kMonoFamily = "DejaVu Sans Mono";

// Ignores case, so "dejavu sans" equals "DejaVu Sans". The parameters are copies, lowered in
// place. The cast to unsigned char matters because std::tolower is undefined for negative values
// other than EOF.
bool SameFamily(std::string a, std::string b) {
  auto lower = [](std::string& t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  lower(a);
  lower(b);
  return a == b;
}

// Fontconfig keeps its configuration until FcFini; without that call every
// process that opened a font would end with leaks reported.
void StartFontconfig() {
  // A function-local static runs its initialiser once, so FcFini is registered a single time
  // however often this is called, and not at all when FcInit fails.
  static const bool started = [] {
    if (!FcInit()) return false;
    std::atexit([] { FcFini(); });
    return true;
  }();
  (void)started;
}

bool IsFile(const std::string& path) {
  // With an error code, a missing or unreadable path gives false where the other overload would
  // throw.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Both caches build their keys from the clamped size, so requests for 600 and 512 share one entry,
// and a size always fits the bits the keys give it.
int ClampSize(int pixelSize) { return std::clamp(pixelSize, FontCache::kMinPixelSize, FontCache::kMaxPixelSize); }

// Sizes are in pixels: at 72 dots per inch one point is one pixel.
TTF_Font* OpenAt(const std::string& file, int pixelSize) { return TTF_OpenFontDPI(file.c_str(), pixelSize, 72, 72); }

}  // namespace

std::string FontCache::MatchFamily(const std::string& family, std::string* matchedFamily) {
  StartFontconfig();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (pattern == nullptr) return {};
  // Both substitutions have to come before FcFontMatch, which expects a pattern already completed
  // by the configuration's rules and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return {};
  std::string file;
  FcChar8* value = nullptr;
  // The string belongs to `match`, so it is copied out before the pattern is destroyed below.
  if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch && value != nullptr) {
    file = reinterpret_cast<const char*>(value);
  }
  // Cleared first, so a match without a family name does not leave the caller's old text behind.
  if (matchedFamily) {
    matchedFamily->clear();
    if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value != nullptr) {
      *matchedFamily = reinterpret_cast<const char*>(value);
    }
  }
  FcPatternDestroy(match);
  // A path that is not a regular file counts as no match, though `matchedFamily` may already be
  // set by then.
  return IsFile(file) ? file : std::string();
}

std::string FontCache::FindFontFile(FontFace face, std::string* error) {
  const char* pinVariable = face == FontFace::Mono ? "TOVALIN_MONO_FONT" : "TOVALIN_FONT";
  const char* pinned = std::getenv(pinVariable);
  if (pinned && *pinned) {
    // A pinned file is taken as it is, with no check of its family. A pin that names no file only
    // logs a warning and the search goes on with fontconfig.
    if (IsFile(pinned)) return pinned;
    Log::Warning(std::string("[FontCache] ") + pinVariable + " names no font file: " + pinned);
  }
  const std::string family = face == FontFace::Mono ? kMonoFamily : kSansFamily;
  std::string matched;
  const std::string file = MatchFamily(family, &matched);
  if (file.empty()) {
    if (error) {
      *error = "fontconfig found no font for \"" + family + "\" (install fonts-dejavu-core or set " + pinVariable +
               ")";
    }
    return {};
  }
  // Fontconfig always answers with something: say so when it is not the
  // family asked for, as the labels will look different.
  if (!SameFamily(matched, family)) {
    Log::Warning("[FontCache] \"" + family + "\" is not installed; fontconfig substituted \"" + matched + "\" (" +
                 file + ")");
  }
  return file;
}

std::unique_ptr<FontCache> FontCache::Create(std::string* error) {
  const std::string sans = FindFontFile(FontFace::Sans, error);
  if (sans.empty()) return nullptr;
  // The empty Mono path leaves that lookup to Resolve, so a program that never draws Mono text
  // never searches for it.
  return CreateWithFiles(sans, "", error);
}

std::unique_ptr<FontCache> FontCache::CreateWithFiles(const std::string& sansFile, const std::string& monoFile,
                                                      std::string* error) {
  if (TTF_Init() != 0) {
    if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  // The cache's constructor takes over the TTF_Init above.
  std::unique_ptr<FontCache> cache(new FontCache(sansFile, monoFile));
  // Opened only to prove that the file is a usable font. The cache already exists here, so the
  // early return runs its destructor, which balances TTF_Init with TTF_Quit.
  TTF_Font* probe = OpenAt(sansFile, 16);
  if (!probe) {
    if (error) *error = "cannot open font " + sansFile + ": " + TTF_GetError();
    return nullptr;
  }
  TTF_CloseFont(probe);
  return cache;
}

// `mMonoLookedUp` reads `mFiles`, which works because `mFiles` is declared first and members are
// initialised in that order. A Mono file given here counts as already looked up.
FontCache::FontCache(std::string sansFile, std::string monoFile)
    : mFiles{std::move(sansFile), std::move(monoFile)}, mMonoLookedUp(!mFiles[1].empty()) {}

FontCache::~FontCache() {
  // The fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
  Clear();
  TTF_Quit();
}

// The file paths and the result of the Mono lookup are kept, so later requests reopen sizes
// without asking fontconfig again.
void FontCache::Clear() {
  mGlyphs.clear();
  for (auto& [key, sized] : mFonts) {
    // Entries whose font failed to open hold null.
    if (sized.font) TTF_CloseFont(sized.font);
  }
  mFonts.clear();
}

FontFace FontCache::Resolve(FontFace face) {
  if (face == FontFace::Sans) return face;
  if (!mMonoLookedUp) {
    // Set before the search, so a failed one is neither repeated nor logged again.
    mMonoLookedUp = true;
    std::string error;
    mFiles[1] = FindFontFile(FontFace::Mono, &error);
    if (mFiles[1].empty()) Log::Warning("[FontCache] " + error + "; monospaced text uses the sans font");
  }
  return mFiles[1].empty() ? FontFace::Sans : FontFace::Mono;
}

// Returns the entry for a face and size, opening it on first use. The reference survives later
// insertions because std::map does not move its elements.
FontCache::SizedFont& FontCache::Font(FontFace face, int pixelSize) {
  // Resolving before the key is built lets Mono text that fell back share the Sans entries.
  face = Resolve(face);
  pixelSize = ClampSize(pixelSize);
  const std::uint32_t key = (static_cast<std::uint32_t>(face) << 16) | static_cast<std::uint32_t>(pixelSize);
  auto it = mFonts.find(key);
  if (it != mFonts.end()) return it->second;
  SizedFont sized;
  sized.font = OpenAt(mFiles[static_cast<int>(face)], pixelSize);
  if (sized.font) {
    sized.metrics.ascent = TTF_FontAscent(sized.font);
    // SDL_ttf gives the descent as negative below the baseline; FontMetrics wants it positive, so
    // -4 becomes 4.
    sized.metrics.descent = -TTF_FontDescent(sized.font);
    sized.metrics.height = TTF_FontHeight(sized.font);
    sized.metrics.lineSkip = TTF_FontLineSkip(sized.font);
  } else {
    // Keep text measurable even so; it just draws nothing.
    Log::Error("[FontCache] cannot open " + mFiles[static_cast<int>(face)] + " at " + std::to_string(pixelSize) +
               " px: " + TTF_GetError());
    // At 20 pixels this gives ascent 16, descent 4 and a height and line skip of 20. The entry is
    // cached like any other, so a failed open is not retried until Clear.
    sized.metrics = FontMetrics{pixelSize * 4 / 5, pixelSize / 5, pixelSize, pixelSize};
  }
  return mFonts.emplace(key, sized).first->second;
}

const FontMetrics& FontCache::Metrics(FontFace face, int pixelSize) { return Font(face, pixelSize).metrics; }

const Glyph& FontCache::GetGlyph(FontFace face, int pixelSize, char32_t codepoint) {
  face = Resolve(face);
  pixelSize = ClampSize(pixelSize);
  // The code point takes the low 32 bits, the size starts at bit 32 and the face at bit 56, so the
  // parts cannot overlap. Sans at 16 pixels with code point 65 gives (16 << 32) | 65.
  const std::uint64_t key = (static_cast<std::uint64_t>(face) << 56) | (static_cast<std::uint64_t>(pixelSize) << 32) |
                            static_cast<std::uint64_t>(codepoint);
  auto it = mGlyphs.find(key);
  if (it != mGlyphs.end()) return it->second;

  Glyph glyph;
  TTF_Font* font = Font(face, pixelSize).font;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (font && TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
    glyph.advance = advance;
    glyph.minX = minX;
    glyph.maxX = maxX;
    // SDL_ttf puts the pen origin at the left edge of the rendered picture,
    // or further right when the ink starts left of the pen.
    glyph.offsetX = std::min(0, minX);
    // Glyphs without ink, such as a space, keep their advance but get no picture.
    if (maxX > minX && maxY > minY) {
      SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
      glyph.image = Texture::AdoptSurface(surface);
    }
  } else {
    // With no font or no metrics the pen still moves on by half the size, 8 pixels at size 16, and
    // there is no picture.
    glyph.advance = pixelSize / 2;
  }
  // Failed glyphs are stored too, so they are not tried again on each request. References stay
  // valid when the table grows, since std::unordered_map rehashes without moving its elements.
  return mGlyphs.emplace(key, std::move(glyph)).first->second;
}

// Asks SDL_ttf on every call, as pairs are not cached. At 16 pixels the result is held to -8..8,
// so a kerning of -30 becomes -8.
int FontCache::Kerning(FontFace face, int pixelSize, char32_t previous, char32_t codepoint) {
  TTF_Font* font = Font(face, pixelSize).font;
  if (!font) return 0;
  // A broken kerning table must not fold text onto itself.
  return std::clamp(TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint), -pixelSize / 2, pixelSize / 2);
}

}  // namespace eng
