// The software renderer: a picture that UI images, labels and effects draw
// into (the frame buffer or an off-screen texture), with the few drawing
// operations the game needs: clear, tinted quads and textured quads with
// source-over alpha blending, a noise dissolve and clipping.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/texture.h"

namespace eng {

struct PointF {
  float x = 0;
  float y = 0;
};

// Rectangles in target pixels, y growing downwards.
struct RectF {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
};
struct RectI {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const RectI&) const = default;
};

// Four corners in target pixel coordinates, in the order the picture's own
// top-left, top-right, bottom-right and bottom-left corners land. Convex
// quads draw exactly; the picture is mapped affinely on the two triangles
// split along the top-left to bottom-right diagonal (for rectangles and
// parallelograms that is one exact affine map).
struct Quad {
  PointF corners[4];
};

// The quad of an axis-aligned rectangle.
Quad QuadFromRect(RectF rect);
// `rect` scaled by (scaleX, scaleY) and turned by `angleDegrees` about its
// pivot (given as a fraction of the rectangle, (0.5, 0.5) = centre). A
// positive angle turns counter-clockwise as seen on screen, as UI rotation does.
Quad QuadFromRect(RectF rect, float angleDegrees, float scaleX = 1, float scaleY = 1, PointF pivot = {0.5f, 0.5f});

// How a draw call mixes its source into the target.
struct DrawOptions {
  // Multiplies every channel of the source (white leaves it unchanged).
  Rgba8 tint{255, 255, 255, 255};
  // Group alpha 0..1 (a fading panel's alpha), multiplied into the source alpha.
  float alpha = 1;
  // Dissolve factor 0..1: every source pixel whose noise value (DissolveNoise)
  // is below the factor is dropped. The look: the picture crumbles away in
  // scattered single-texel specks (single pixels of the quad for plain fills),
  // with the pattern pinned to the picture so it moves and turns with it. The
  // pattern is the same every frame and every run, and a growing factor only
  // removes specks, so animating it 0 -> 1 eats the picture away evenly until
  // nothing is left; 0 shows it whole.
  float dissolve = 0;
};

// The deterministic dissolve noise of texel (x, y): a hash of the coordinates
// mapped to [0, 1) in steps of 2^-24.
float DissolveNoise(int x, int y);

// A picture to draw into: owns (or shares) a Texture and a clip rectangle.
// Blending is source-over with straight alpha: a translucent target (an
// off-screen share image) keeps correct colours and alpha. Sampling of
// textures is nearest-texel at pixel centres. Draw calls allocate nothing.
// Main thread only; not copyable.
class RenderTarget {
 public:
  // An off-screen target of the given size, cleared to transparent black.
  // Returns null (and logs) when the size is invalid.
  static std::unique_ptr<RenderTarget> Create(int width, int height);
  // Draws into `texture` (not null), which stays shared with the caller.
  explicit RenderTarget(SharedTexture texture);
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return mTexture->width(); }
  int height() const { return mTexture->height(); }
  // The picture drawn so far; read it back or draw it elsewhere.
  const SharedTexture& texture() const { return mTexture; }

  // Restricts every later operation to `clip` intersected with the target.
  void SetClip(RectI clip);
  // Lifts the restriction: the whole target again.
  void ResetClip();
  RectI clip() const { return mClip; }

  // Sets every pixel inside the clip to `color`, without blending.
  void Clear(Rgba8 color);
  // Blends `color` (times the options' tint and alpha) over the quad.
  void FillQuad(const Quad& quad, Rgba8 color, const DrawOptions& options = {});
  void FillRect(RectF rect, Rgba8 color, const DrawOptions& options = {}) {
    FillQuad(QuadFromRect(rect), color, options);
  }
  // Draws the whole of `source`, or its `sourceRect` part (clipped to the
  // source), stretched onto the quad. `source` must not be this target's own texture.
  void DrawTexture(const Texture& source, const Quad& quad, const DrawOptions& options = {});
  void DrawTexture(const Texture& source, RectI sourceRect, const Quad& quad, const DrawOptions& options = {});

 private:
  SharedTexture mTexture;
  RectI mClip;
};

}  // namespace eng
