// A coloured or textured rectangle: backgrounds, icons, buttons, the grid's
// nodes, with a dissolve factor for the screens' fade-out effect.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/layout_source.h"
#include "engine/render/sprite.h"

namespace eng {

// Draws `sprite` (or plain colour without one) over the rectangle. What the
// renderer reads: drawColor(), sprite, preserveAspect, type, fill settings
// and dissolve. Main thread only.
class Image : public Graphic, public LayoutSource {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  SpriteHandle sprite;
  // Letterbox the sprite inside the rectangle instead of stretching it.
  bool preserveAspect = false;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // 0 fills from the left (bottom for vertical, top for radial), 1 from the
  // other end.
  int fillOrigin = 0;
  // Filled images show this fraction, 0..1.
  float fillAmount = 1;
  // 0: drawn whole; 1: fully dissolved (not drawn).
  float dissolve = 0;

  // Sizes the rectangle to the sprite's natural size; nothing without one.
  void SetNativeSize();
  // Where the sprite lands in local space (rect(), or the letterboxed part
  // with preserveAspect).
  Rect drawRect() const;

  float LayoutPreferredSize(int axis) const override;
};

// Draws a texture region given in 0..1 texture coordinates (video frames,
// downloaded pictures). Main thread only.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace eng
