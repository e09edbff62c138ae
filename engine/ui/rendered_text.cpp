// Renders a laid-out label into its own texture: glyphs tinted with their
// run's colour, sprites and underlines.
#include "engine/ui/rendered_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/base/log.h"

namespace eng {

void RenderedText::SetSpriteAtlas(std::vector<SharedTexture> atlas) {
  mAtlas = std::move(atlas);
  mValid = false;
}

bool RenderedText::Update(FontCache& fonts, std::string_view markup, const TextStyle& style) {
  if (mValid && markup == mMarkup && style == mStyle) return false;
  mMarkup.assign(markup);
  mStyle = style;
  std::vector<RichTextRun> runs;
  if (style.richText) {
    runs = ParseRichText(mMarkup);
  } else {
    runs.emplace_back();
    runs.back().text = mMarkup;
  }
  mLayout.Build(fonts, runs, mStyle);
  Render(fonts);
  mValid = true;
  return true;
}

namespace {

// A laid-out text may place glyphs very far out (a huge monospace amount);
// positions are kept well inside int, so a position plus a size cannot
// overflow, and the extents below are summed in 64 bits.
int ToPixel(double v) {
  constexpr double kFar = 1 << 28;
  if (!(v == v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -kFar, kFar)));
}

}  // namespace

void RenderedText::Render(FontCache& fonts) {
  mTexture.reset();
  mTextureRect = RectI{};
  const int size = std::clamp(mStyle.fontSize, FontCache::kMinPixelSize, FontCache::kMaxPixelSize);
  const auto& glyphs = mLayout.glyphs();
  const auto& lines = mLayout.lines();

  // Where each piece lands, in whole box pixels.
  struct Piece {
    const Texture* image;  // null: a filled square
    RectI rect;
    Rgba8 color;
  };
  std::vector<Piece> pieces;
  for (const PlacedGlyph& g : glyphs) {
    const PlacedLine& line = lines[g.line];
    if (g.sprite >= 0) {
      const int top = ToPixel(line.y + (line.height - size) / 2.0);
      const Texture* picture =
          g.sprite < static_cast<int>(mAtlas.size()) && mAtlas[g.sprite] ? mAtlas[g.sprite].get() : nullptr;
      // A picture is shown as it is; the placeholder takes the text colour.
      pieces.push_back(Piece{picture, RectI{ToPixel(g.inkX), top, size, size},
                             picture ? Rgba8{255, 255, 255, 255} : g.color});
      continue;
    }
    const Glyph& glyph = fonts.GetGlyph(mStyle.face, size, g.codepoint);
    if (!glyph.image) continue;
    const int left = ToPixel(g.inkX) + glyph.offsetX;
    pieces.push_back(Piece{glyph.image.get(),
                           RectI{left, ToPixel(line.y), glyph.image->width(),
                                 glyph.image->height()},
                           g.color});
  }
  for (const UnderlineBar& bar : mLayout.underlines()) {
    const int x0 = ToPixel(bar.x), y0 = ToPixel(bar.y);
    const int x1 = ToPixel(static_cast<double>(bar.x) + bar.w), h = std::max(1, ToPixel(bar.h));
    if (x1 > x0) pieces.push_back(Piece{nullptr, RectI{x0, y0, x1 - x0, h}, bar.color});
  }
  if (pieces.empty()) return;

  int64_t x0 = pieces[0].rect.x, y0 = pieces[0].rect.y;
  int64_t x1 = x0 + pieces[0].rect.w, y1 = y0 + pieces[0].rect.h;
  for (const Piece& p : pieces) {
    x0 = std::min<int64_t>(x0, p.rect.x);
    y0 = std::min<int64_t>(y0, p.rect.y);
    x1 = std::max<int64_t>(x1, int64_t{p.rect.x} + p.rect.w);
    y1 = std::max<int64_t>(y1, int64_t{p.rect.y} + p.rect.h);
  }
  // Such a text would need a picture wider than any texture; it is not drawn.
  if (x1 - x0 > Texture::kMaxSide || y1 - y0 > Texture::kMaxSide) {
    Log::Warning("[RenderedText] text of " + std::to_string(x1 - x0) + " x " + std::to_string(y1 - y0) +
                 " pixels is too large to draw");
    return;
  }
  std::shared_ptr<Texture> texture = Texture::Create(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
  if (!texture) return;
  RenderTarget canvas(texture);
  for (const Piece& p : pieces) {
    const RectF dst{static_cast<float>(p.rect.x - x0), static_cast<float>(p.rect.y - y0), static_cast<float>(p.rect.w),
                    static_cast<float>(p.rect.h)};
    if (p.image) {
      DrawOptions tint;
      tint.tint = p.color;
      canvas.DrawTexture(*p.image, QuadFromRect(dst), tint);
    } else {
      canvas.FillRect(dst, p.color);
    }
  }
  mTexture = std::move(texture);
  mTextureRect = RectI{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

void RenderedText::Draw(RenderTarget& target, float x, float y, const DrawOptions& options) const {
  if (!mTexture) return;
  target.DrawTexture(*mTexture,
                     QuadFromRect(RectF{x + mTextureRect.x, y + mTextureRect.y, static_cast<float>(mTextureRect.w),
                                        static_cast<float>(mTextureRect.h)}),
                     options);
}

}  // namespace eng
