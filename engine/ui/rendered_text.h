// A label's text kept rendered: parsed, laid out and drawn once into its own
// texture, then blitted every frame until the text or its style changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_target.h"
#include "engine/ui/text_layout.h"

namespace eng {

// The rendered form of one rich-text label. Update() every frame is cheap when
// nothing changed (a string and style comparison, no allocation). The texture
// is self-contained: it stays valid even if the FontCache is cleared.
// Main thread only; not copyable (it owns its picture).
class RenderedText {
 public:
  RenderedText() = default;
  RenderedText(const RenderedText&) = delete;
  RenderedText& operator=(const RenderedText&) = delete;

  // Makes the label show `markup` in `style`, measuring and rendering through
  // `fonts` (not kept). Lays out and renders again only when markup, style or
  // the sprite atlas changed since the last call; returns true when it did.
  bool Update(FontCache& fonts, std::string_view markup, const TextStyle& style);
  // Pictures for <sprite> tags: index i shows atlas[i] scaled to a square of
  // the font size. Indices without a picture show a square in the text colour.
  // Takes effect at the next Update().
  void SetSpriteAtlas(std::vector<SharedTexture> atlas);

  // Blends the label with its box's top-left corner at (x, y) in target
  // pixels; the options apply to the label as a whole (group alpha, tint,
  // dissolve). Draws nothing before the first Update or for blank text.
  void Draw(RenderTarget& target, float x, float y, const DrawOptions& options = {}) const;

  // The link id under (x, y) in box coordinates; empty when none.
  std::string_view LinkAt(float x, float y) const { return mLayout.LinkAt(x, y); }

  const TextLayout& layout() const { return mLayout; }
  const std::string& markup() const { return mMarkup; }
  // The rendered picture (null for blank text) and where its top-left lies in
  // box coordinates; for callers that draw it with their own quad.
  const SharedTexture& texture() const { return mTexture; }
  RectI textureRect() const { return mTextureRect; }

 private:
  void Render(FontCache& fonts);

  std::string mMarkup;
  TextStyle mStyle;
  bool mValid = false;
  std::vector<SharedTexture> mAtlas;
  TextLayout mLayout;
  SharedTexture mTexture;
  RectI mTextureRect;
};

}  // namespace eng
