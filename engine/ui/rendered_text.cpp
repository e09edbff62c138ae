// Renders a laid-out label into its own texture: glyphs tinted with their
// run's colour, sprites and underlines.
#include "engine/ui/rendered_text.h"

#include <algorithm>
#include <cmath>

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
      const int top = static_cast<int>(std::lround(line.y + (line.height - size) / 2));
      const Texture* picture =
          g.sprite < static_cast<int>(mAtlas.size()) && mAtlas[g.sprite] ? mAtlas[g.sprite].get() : nullptr;
      // A picture is shown as it is; the placeholder takes the text colour.
      pieces.push_back(Piece{picture, RectI{static_cast<int>(std::lround(g.inkX)), top, size, size},
                             picture ? Rgba8{255, 255, 255, 255} : g.color});
      continue;
    }
    const Glyph& glyph = fonts.GetGlyph(mStyle.face, size, g.codepoint);
    if (!glyph.image) continue;
    const int left = static_cast<int>(std::lround(g.inkX)) + glyph.offsetX;
    pieces.push_back(Piece{glyph.image.get(),
                           RectI{left, static_cast<int>(std::lround(line.y)), glyph.image->width(),
                                 glyph.image->height()},
                           g.color});
  }
  for (const UnderlineBar& bar : mLayout.underlines()) {
    const int x0 = static_cast<int>(std::lround(bar.x)), y0 = static_cast<int>(std::lround(bar.y));
    const int x1 = static_cast<int>(std::lround(bar.x + bar.w)), h = std::max(1, static_cast<int>(std::lround(bar.h)));
    if (x1 > x0) pieces.push_back(Piece{nullptr, RectI{x0, y0, x1 - x0, h}, bar.color});
  }
  if (pieces.empty()) return;

  int x0 = pieces[0].rect.x, y0 = pieces[0].rect.y;
  int x1 = x0 + pieces[0].rect.w, y1 = y0 + pieces[0].rect.h;
  for (const Piece& p : pieces) {
    x0 = std::min(x0, p.rect.x);
    y0 = std::min(y0, p.rect.y);
    x1 = std::max(x1, p.rect.x + p.rect.w);
    y1 = std::max(y1, p.rect.y + p.rect.h);
  }
  std::shared_ptr<Texture> texture = Texture::Create(x1 - x0, y1 - y0);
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
  mTextureRect = RectI{x0, y0, x1 - x0, y1 - y0};
}

void RenderedText::Draw(RenderTarget& target, float x, float y, const DrawOptions& options) const {
  if (!mTexture) return;
  target.DrawTexture(*mTexture,
                     QuadFromRect(RectF{x + mTextureRect.x, y + mTextureRect.y, static_cast<float>(mTextureRect.w),
                                        static_cast<float>(mTextureRect.h)}),
                     options);
}

}  // namespace eng
