// Shapes by signed distance: every pixel measures how far its centre lies
// from the outline, which gives anti-aliasing, borders and soft edges from
// one number.
#include "engine/render/shape_raster.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Turns a ShapeStyle into pixels and draws pictures as nine-slices. For each pixel centre
// SignedDistance measures the way to the outline, EdgeCoverage makes a 0..1 coverage of it, and
// RasterizeShape scales the mixed fill and border colour by that coverage. Colours are mixed
// premultiplied and divided by their alpha only when stored, so a fully transparent colour adds no
// tint to a gradient. The nine-slice part is independent of this: one template cuts source and
// destination into a 3 x 3 grid for both kinds of target.
struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

Premul ToPremul(Rgba8 c) {
  const float a = c.a / 255.0f;
  return Premul{c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a};
}

Premul Mix(const Premul& x, const Premul& y, float t) {
  return Premul{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Rounds to nearest (0.5 gives 128); the clamp keeps overshoots from wrapping in the cast.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); }

// Distance from the pixel centre to the outline; negative inside.
float SignedDistance(float px, float py, int width, int height, const ShapeStyle& style) {
  const float hx = width / 2.0f;
  const float hy = height / 2.0f;
  const float x = std::fabs(px - hx);
  const float y = std::fabs(py - hy);
  if (style.kind == ShapeStyle::Kind::Ellipse) {
    if (hx == hy) return std::hypot(x, y) - hx;
    // An ellipse has no closed-form distance; this first-order estimate is
    // exact on the outline, which is all anti-aliasing needs.
    const float k0 = std::hypot(x / hx, y / hy);
    const float k1 = std::hypot(x / (hx * hx), y / (hy * hy));
    // At the exact centre k0 and k1 are both 0, and the estimate below would be 0 / 0.
    if (k1 <= 0) return -std::min(hx, hy);
    return k0 * (k0 - 1) / k1;
  }
  const float r = std::clamp(style.radius, 0.0f, std::min(hx, hy));
  // qx and qy are measured from the centre of the corner arc. With both positive the hypot
  // decides, otherwise the nearer straight side does. In a 100 x 40 box with radius 10, the pixel
  // centre (99.5, 20.5) has qx 9.5 and qy -9.5, giving 9.5 + 0 - 10 = -0.5.
  const float qx = x - hx + r;
  const float qy = y - hy + r;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  const float inside = std::min(std::max(qx, qy), 0.0f);
  return outside + inside - r;
}

// A crisp edge is a one-pixel ramp centred on the outline: distance -0.5 gives 1, 0 gives 0.5 and
// 0.5 gives 0. A soft edge is 0 on the outline and rises inwards along a smoothstep: with softness
// 10, distance -5 gives 0.5 and -10 gives 1.
float EdgeCoverage(float distance, float softness) {
  if (softness <= 1) return std::clamp(0.5f - distance, 0.0f, 1.0f);
  const float t = std::clamp(-distance / softness, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

float ShapeCoverage(float px, float py, int width, int height, const ShapeStyle& style) {
  if (width <= 0 || height <= 0) return 0;
  return EdgeCoverage(SignedDistance(px, py, width, height, style), style.softness);
}

std::unique_ptr<Texture> RasterizeShape(int width, int height, const ShapeStyle& style) {
  auto texture = Texture::Create(width, height);
  if (!texture) return nullptr;
  const Premul c1 = ToPremul(style.color);
  const Premul c2 = ToPremul(style.color2);
  const Premul border = ToPremul(style.borderColor);
  const float hx = width / 2.0f;
  const float hy = height / 2.0f;
  std::uint32_t* words = texture->MutableWords();
  const int pitch = texture->pitchWords();
  for (int y = 0; y < height; ++y) {
    const float py = y + 0.5f;
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f;
      const float d = SignedDistance(px, py, width, height, style);
      const float coverage = EdgeCoverage(d, style.softness);
      if (coverage <= 0) continue;
      Premul fill = c1;
      if (style.fill == ShapeStyle::Fill::Vertical) {
        // The first row is exactly color and the last exactly color2; a height of 1 would divide
        // by zero.
        fill = Mix(c1, c2, height > 1 ? std::clamp((py - 0.5f) / (height - 1), 0.0f, 1.0f) : 0.0f);
      } else if (style.fill == ShapeStyle::Fill::Radial) {
        // Rectangle corners lie beyond 1 and are held at color2.
        fill = Mix(c1, c2, std::clamp(std::hypot((px - hx) / hx, (py - hy) / hy), 0.0f, 1.0f));
      }
      if (style.borderWidth > 0) {
        // The share of the pixel inside the border's inner edge shows the fill.
        const float inner = std::clamp(0.5f - (d + style.borderWidth), 0.0f, 1.0f);
        // With a border of 3, d = -1 gives inner 0 (all border), -3 gives 0.5 and -4 gives 1 (all
        // fill).
        fill = Mix(border, fill, inner);
      }
      const float a = fill.a * coverage;
      // Past this check fill.a is positive, so the divisions below are defined.
      if (a <= 0) continue;
      // Back to straight alpha, the renderer's blending.
      const Rgba8 out{Byte(fill.r / fill.a), Byte(fill.g / fill.a), Byte(fill.b / fill.a), Byte(a)};
      if (out.a) words[y * pitch + x] = PackArgb(out);
    }
  }
  return texture;
}

namespace {

template <class Target>
void NineSlice(Target& target, const Texture& source, SliceBorder border, RectF dest, float borderScale,
               const DrawOptions& options) {
  if (dest.w <= 0 || dest.h <= 0) return;
  const int sw = source.width();
  const int sh = source.height();
  // Left and top win when insets overlap: a source 30 texels wide with 20 on both sides keeps 20
  // and 10, so the cuts below stay in order.
  border.left = std::clamp(border.left, 0, sw);
  border.right = std::clamp(border.right, 0, sw - border.left);
  border.top = std::clamp(border.top, 0, sh);
  border.bottom = std::clamp(border.bottom, 0, sh - border.top);
  float l = border.left * borderScale, r = border.right * borderScale;
  float t = border.top * borderScale, b = border.bottom * borderScale;
  // One factor shrinks both sides until they just meet: 20 + 10 in a width of 15 becomes 10 + 5.
  if (l + r > dest.w) {
    const float f = dest.w / (l + r);
    l *= f;
    r *= f;
  }
  if (t + b > dest.h) {
    const float f = dest.h / (t + b);
    t *= f;
    b *= f;
  }
  const int srcX[4] = {0, border.left, sw - border.right, sw};
  const int srcY[4] = {0, border.top, sh - border.bottom, sh};
  const float dstX[4] = {dest.x, dest.x + l, dest.x + dest.w - r, dest.x + dest.w};
  const float dstY[4] = {dest.y, dest.y + t, dest.y + dest.h - b, dest.y + dest.h};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const RectI src{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
      const RectF dst{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
      // Cells without texels or area are skipped, such as the outer ones when the insets are zero.
      if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
      target.DrawTexture(source, src, QuadFromRect(dst), options);
    }
  }
}

}  // namespace

void DrawNineSlice(RenderTarget& target, const Texture& source, SliceBorder border, RectF dest, float borderScale,
                   const DrawOptions& options) {
  NineSlice(target, source, border, dest, borderScale, options);
}

void DrawNineSlice(DrawList& target, const Texture& source, SliceBorder border, RectF dest, float borderScale,
                   const DrawOptions& options) {
  NineSlice(target, source, border, dest, borderScale, options);
}

}  // namespace eng
