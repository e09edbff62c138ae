// The software renderer's pixel loops: an axis-aligned fast path for the
// common unrotated UI rectangle and a span rasterizer for turned quads.
#include "engine/render/render_target.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"

namespace eng {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint64_t kNoiseRange = 1u << 24;

// Exact round(x / 255) for x in 0..255*255*2.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

inline std::uint32_t NoiseBits(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h >> 8;
}

// Noise values below this are dropped: ceil(factor * 2^24), so that the
// integer test matches DissolveNoise(x, y) < factor exactly.
std::uint64_t DissolveThreshold(float factor) {
  if (!(factor > 0)) return 0;  // also catches NaN
  if (factor >= 1) return kNoiseRange;
  return static_cast<std::uint64_t>(std::ceil(static_cast<double>(factor) * kNoiseRange));
}

std::uint32_t AlphaByte(float alpha) {
  if (!(alpha > 0)) return 0;
  if (alpha >= 1) return 255;
  return static_cast<std::uint32_t>(std::lround(alpha * 255.0f));
}

// Source-over with straight alpha of (sr, sg, sb, sa) onto the word `d`.
inline __attribute__((always_inline)) void BlendPixel(std::uint32_t& d, std::uint32_t sr, std::uint32_t sg, std::uint32_t sb, std::uint32_t sa) {
  if (sa == 0) return;
  if (sa == 255) {
    d = kOpaque | (sr << 16) | (sg << 8) | sb;
    return;
  }
  const std::uint32_t da = d >> 24;
  const std::uint32_t dr = (d >> 16) & 255u, dg = (d >> 8) & 255u, db = d & 255u;
  if (da == 255) {
    const std::uint32_t inv = 255 - sa;
    d = kOpaque | (Div255(sr * sa + dr * inv) << 16) | (Div255(sg * sa + dg * inv) << 8) | Div255(sb * sa + db * inv);
    return;
  }
  // Translucent target: out alpha = sa + da (1 - sa); colours weighted by
  // their contributions, so drawing onto transparent black keeps the colour.
  const std::uint32_t k = da * (255 - sa);
  const std::uint32_t total = sa * 255 + k;
  const std::uint32_t half = total / 2;
  const std::uint32_t s255 = sa * 255;
  const std::uint32_t r = (sr * s255 + dr * k + half) / total;
  const std::uint32_t g = (sg * s255 + dg * k + half) / total;
  const std::uint32_t b = (sb * s255 + db * k + half) / total;
  d = (Div255(total) << 24) | (r << 16) | (g << 8) | b;
}

// Rows over an opaque target blend branch-free, two channels to a word: red
// with blue and green with alpha each sit in 16-bit lanes of one 32-bit
// word, so one multiply weighs two channels. Every lane stays below 2^16
// (at most 255 * 255 + 128 + 255), so the rounding of Div255 is exact and the
// result is the very word BlendPixel gives for an opaque target. The target's
// alpha lane always comes out 255 (the source's alpha lane is taken as 255).
constexpr std::uint32_t kLanes = 0x00FF00FFu;
constexpr std::uint32_t kRound = 0x00800080u;

inline std::uint32_t LaneDiv255(std::uint32_t x) { return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes; }

// Source-over of a texel whose colour is already tinted, with alpha `a`.
inline std::uint32_t BlendOntoOpaque(std::uint32_t d, std::uint32_t rb, std::uint32_t g, std::uint32_t a) {
  const std::uint32_t inv = 255 - a;
  const std::uint32_t outRb = LaneDiv255((d & kLanes) * inv + rb * a + kRound);
  const std::uint32_t outAg = LaneDiv255(((d >> 8) & kLanes) * inv + (g | 0x00FF0000u) * a + kRound);
  return outRb | (outAg << 8);
}

// A texel's colour times the tint, as the two lanes BlendOntoOpaque takes,
// and its alpha times `alphaMul`: exactly what ShadeTexel computes.
struct TintedTexel {
  std::uint32_t rb, g, a;
};
inline TintedTexel Tinted(std::uint32_t t, std::uint32_t alphaMul, bool plain, const std::uint32_t* tint) {
  const std::uint32_t ta = t >> 24;
  const std::uint32_t a = alphaMul == 255 ? ta : Div255(ta * alphaMul);
  if (plain) return TintedTexel{t & kLanes, (t >> 8) & 255u, a};
  const std::uint32_t r = Div255(((t >> 16) & 255u) * tint[0]);
  const std::uint32_t g = Div255(((t >> 8) & 255u) * tint[1]);
  const std::uint32_t b = Div255((t & 255u) * tint[2]);
  return TintedTexel{(r << 16) | b, g, a};
}

typedef std::uint16_t U16x8 __attribute__((vector_size(16)));
typedef std::uint8_t U8x8 __attribute__((vector_size(8)));

// How many pixels of a row are checked for an opaque target at a time.
constexpr int kBlock = 64;

bool AllOpaque(const std::uint32_t* d, int n) {
  std::uint32_t all = kOpaque;
  for (int i = 0; i < n; ++i) all &= d[i];
  return (all & kOpaque) == kOpaque;
}

// Texels of `srcRow` (column in 32.32 fixed point from `fx`, stepped by
// `step`, held below `srcW`) shaded over pixels [x0, x1) of a row.
template <bool kPlain, bool kUnit>
void ShadeRow(std::uint32_t* row, int x0, int x1, const std::uint32_t* srcRow, std::int64_t fx, std::int64_t step,
              int srcW, std::uint32_t alphaMul, const std::uint32_t* tint);

// One colour at alpha `a` (1..254) over pixels [x0, x1) of a row.
void BlendSolidRow(std::uint32_t* row, int x0, int x1, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                   std::uint32_t a) {
  const std::uint32_t inv = 255 - a;
  // The source's share of each lane, with the rounding term, is the same for every pixel.
  const std::uint32_t srcRb = ((r << 16) | b) * a + kRound;
  const std::uint32_t srcAg = ((255u << 16) | g) * a + kRound;
  for (int x = x0; x < x1; x += kBlock) {
    const int n = std::min(kBlock, x1 - x);
    std::uint32_t* d = row + x;
    if (AllOpaque(d, n)) {
      // Two pixels at a time, one 16-bit lane per channel (the same exact
      // arithmetic as the 32-bit lanes, and SSE2 multiplies 16-bit lanes at once).
      const U16x8 invs = U16x8{} + static_cast<std::uint16_t>(inv);
      const U16x8 src = {static_cast<std::uint16_t>(b * a + 128), static_cast<std::uint16_t>(g * a + 128),
                         static_cast<std::uint16_t>(r * a + 128), static_cast<std::uint16_t>(255 * a + 128),
                         static_cast<std::uint16_t>(b * a + 128), static_cast<std::uint16_t>(g * a + 128),
                         static_cast<std::uint16_t>(r * a + 128), static_cast<std::uint16_t>(255 * a + 128)};
      int i = 0;
      for (; i + 2 <= n; i += 2) {
        U8x8 pair;
        std::memcpy(&pair, d + i, 8);
        U16x8 v = __builtin_convertvector(pair, U16x8) * invs + src;
        v = (v + (v >> 8)) >> 8;
        pair = __builtin_convertvector(v, U8x8);
        std::memcpy(d + i, &pair, 8);
      }
      for (; i < n; ++i) {
        const std::uint32_t w = d[i];
        d[i] = LaneDiv255((w & kLanes) * inv + srcRb) | (LaneDiv255(((w >> 8) & kLanes) * inv + srcAg) << 8);
      }
    } else {
      for (int i = 0; i < n; ++i) BlendPixel(d[i], r, g, b, a);
    }
  }
}

RectI Intersect(RectI a, RectI b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return RectI{x0, y0, 0, 0};
  return RectI{x0, y0, x1 - x0, y1 - y0};
}

// First pixel whose centre lies at or right of `edge`, held inside [lo, hi].
int PixelFrom(double edge, int lo, int hi) {
  const double v = std::ceil(edge - 0.5);
  if (!(v > lo)) return lo;  // NaN lands here too
  if (v > hi) return hi;
  return static_cast<int>(v);
}

// The unrotated, unmirrored rectangle a quad describes, if it is one.
bool AxisAligned(const Quad& q, RectF& rect) {
  const PointF* c = q.corners;
  if (c[0].y == c[1].y && c[3].y == c[2].y && c[0].x == c[3].x && c[1].x == c[2].x && c[1].x > c[0].x &&
      c[3].y > c[0].y) {
    rect = RectF{c[0].x, c[0].y, c[1].x - c[0].x, c[3].y - c[0].y};
    return true;
  }
  return false;
}

// Pixel columns and rows a rectangle covers inside the clip, plus where the
// rectangle itself starts (for quad-local coordinates).
struct PixelSpan {
  int x0, x1, y0, y1;  // clipped, half-open
  int fullX0, fullY0;  // unclipped first column and row
};

bool SpanOf(RectF r, RectI clip, PixelSpan& s) {
  const int cx1 = clip.x + clip.w, cy1 = clip.y + clip.h;
  s.x0 = PixelFrom(r.x, clip.x, cx1);
  s.x1 = PixelFrom(static_cast<double>(r.x) + r.w, clip.x, cx1);
  s.y0 = PixelFrom(r.y, clip.y, cy1);
  s.y1 = PixelFrom(static_cast<double>(r.y) + r.h, clip.y, cy1);
  s.fullX0 = static_cast<int>(std::clamp(std::ceil(r.x - 0.5), -1e9, 1e9));
  s.fullY0 = static_cast<int>(std::clamp(std::ceil(r.y - 0.5), -1e9, 1e9));
  return s.x1 > s.x0 && s.y1 > s.y0;
}

// u = a x + b y + c (and the same for v) on one triangle of a quad.
struct AffineUv {
  double ua = 0, ub = 0, uc = 0, va = 0, vb = 0, vc = 0;
  bool valid = false;
};

AffineUv TriangleMap(PointF A, PointF B, PointF C, double uA, double vA, double uB, double vB, double uC, double vC) {
  AffineUv m;
  const double bx = B.x - A.x, by = B.y - A.y, cx = C.x - A.x, cy = C.y - A.y;
  const double det = bx * cy - cx * by;
  if (std::fabs(det) < 1e-9) return m;
  m.ua = ((uB - uA) * cy - (uC - uA) * by) / det;
  m.ub = ((uC - uA) * bx - (uB - uA) * cx) / det;
  m.uc = uA - m.ua * A.x - m.ub * A.y;
  m.va = ((vB - vA) * cy - (vC - vA) * by) / det;
  m.vb = ((vC - vA) * bx - (vB - vA) * cx) / det;
  m.vc = vA - m.va * A.x - m.vb * A.y;
  m.valid = true;
  return m;
}

// Calls fn(word, u, v) for every pixel whose centre lies in the quad and the
// clip, with (u, v) in [0, 1] the picture coordinates at that centre.
template <class Fn>
void RasterQuad(std::uint32_t* words, int pitch, const Quad& q, RectI clip, Fn&& fn) {
  const PointF* c = q.corners;
  const AffineUv upper = TriangleMap(c[0], c[1], c[2], 0, 0, 1, 0, 1, 1);
  const AffineUv lower = TriangleMap(c[0], c[2], c[3], 0, 0, 1, 1, 0, 1);
  if (!upper.valid && !lower.valid) return;
  // Which side of the diagonal c0 -> c2 a point is on decides its triangle.
  const double dx = c[2].x - c[0].x, dy = c[2].y - c[0].y;
  const double upperSide = dx * (c[1].y - c[0].y) - dy * (c[1].x - c[0].x);

  double minY = c[0].y, maxY = c[0].y;
  for (int i = 1; i < 4; ++i) {
    minY = std::min<double>(minY, c[i].y);
    maxY = std::max<double>(maxY, c[i].y);
  }
  const int cx1 = clip.x + clip.w, cy1 = clip.y + clip.h;
  const int y0 = PixelFrom(minY, clip.y, cy1), y1 = PixelFrom(maxY, clip.y, cy1);
  for (int py = y0; py < y1; ++py) {
    const double yc = py + 0.5;
    double xmin = 1e300, xmax = -1e300;
    for (int i = 0; i < 4; ++i) {
      const PointF a = c[i], b = c[(i + 1) % 4];
      const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      if (a.y == b.y || yc < lo || yc >= hi) continue;
      const double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
    }
    if (xmax < xmin) continue;
    const int x0 = PixelFrom(xmin, clip.x, cx1), x1 = PixelFrom(xmax, clip.x, cx1);
    if (x1 <= x0) continue;
    // Stepped from the span's own first pixel, so a pixel gets the same
    // values whatever the clip (a partial redraw matches a full one).
    const int xs = std::min(x0, PixelFrom(xmin, x0 - (1 << 20), x0));
    std::uint32_t* row = words + static_cast<size_t>(py) * pitch;
    // u, v and the diagonal test are linear along the row: step them.
    const double xc0 = xs + 0.5;
    double side = dx * (yc - c[0].y) - dy * (xc0 - c[0].x);
    double uUp = upper.ua * xc0 + upper.ub * yc + upper.uc, vUp = upper.va * xc0 + upper.vb * yc + upper.vc;
    double uLo = lower.ua * xc0 + lower.ub * yc + lower.uc, vLo = lower.va * xc0 + lower.vb * yc + lower.vc;
    for (int px = xs; px < x1; ++px) {
      const bool inUpper = upper.valid && (!lower.valid || (side * upperSide >= 0));
      if (px >= x0) fn(row[px], std::clamp(inUpper ? uUp : uLo, 0.0, 1.0), std::clamp(inUpper ? vUp : vLo, 0.0, 1.0));
      side -= dy;
      uUp += upper.ua;
      vUp += upper.va;
      uLo += lower.ua;
      vLo += lower.va;
    }
  }
}

// Blends texel `t`, its alpha times `alphaMul` and (unless plain) its colour
// times `tint`, onto `d`.
inline __attribute__((always_inline)) void ShadeTexel(std::uint32_t& d, std::uint32_t t, std::uint32_t alphaMul,
                                                      bool plain, const std::uint32_t* tint) {
  const std::uint32_t a = alphaMul == 255 ? (t >> 24) : Div255((t >> 24) * alphaMul);
  if (a == 0) return;
  std::uint32_t r = (t >> 16) & 255u, g = (t >> 8) & 255u, b = t & 255u;
  if (!plain) {
    r = Div255(r * tint[0]);
    g = Div255(g * tint[1]);
    b = Div255(b * tint[2]);
  }
  BlendPixel(d, r, g, b, a);
}

template <bool kPlain, bool kUnit>
void ShadeRow(std::uint32_t* row, int x0, int x1, const std::uint32_t* srcRow, std::int64_t fx, std::int64_t step,
              int srcW, std::uint32_t alphaMul, const std::uint32_t* tint) {
  // kUnit: one texel a pixel from a first texel that leaves the row inside
  // the source, so texels are read in a straight run.
  const int first = static_cast<int>(fx >> 32);
  for (int x = x0; x < x1; x += kBlock) {
    const int n = std::min(kBlock, x1 - x);
    std::uint32_t* d = row + x;
    if (AllOpaque(d, n)) {
      if constexpr (kUnit) {
        const std::uint32_t* t = srcRow + first + (x - x0);
        for (int i = 0; i < n; ++i) {
          const TintedTexel s = Tinted(t[i], alphaMul, kPlain, tint);
          d[i] = BlendOntoOpaque(d[i], s.rb, s.g, s.a);
        }
      } else {
        for (int i = 0; i < n; ++i, fx += step) {
          const TintedTexel s = Tinted(srcRow[std::min(static_cast<int>(fx >> 32), srcW - 1)], alphaMul, kPlain, tint);
          d[i] = BlendOntoOpaque(d[i], s.rb, s.g, s.a);
        }
      }
    } else {
      for (int i = 0; i < n; ++i) {
        const int tx = kUnit ? first + (x - x0) + i : std::min(static_cast<int>(fx >> 32), srcW - 1);
        if constexpr (!kUnit) fx += step;
        ShadeTexel(d[i], srcRow[tx], alphaMul, kPlain, tint);
      }
    }
  }
}

inline int TexelIndex(double t, int start, int count) {
  const int i = static_cast<int>(t * count);
  return start + std::clamp(i, 0, count - 1);
}

double Length(PointF a, PointF b) { return std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y)); }

}  // namespace

float DissolveNoise(int x, int y) { return static_cast<float>(NoiseBits(x, y)) / static_cast<float>(kNoiseRange); }

Quad QuadFromRect(RectF r) {
  return Quad{{{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}};
}

Quad QuadFromRect(RectF r, float angleDegrees, float scaleX, float scaleY, PointF pivot) {
  const double px = r.x + pivot.x * r.w, py = r.y + pivot.y * r.h;
  // Exact quarter turns keep their corners on whole pixels.
  double cs = 1, sn = 0;
  const double turns = angleDegrees / 90.0;
  if (angleDegrees != 0) {
    if (turns == std::floor(turns)) {
      const int q = ((static_cast<int>(std::fmod(turns, 4.0)) % 4) + 4) % 4;
      const double c4[4] = {1, 0, -1, 0}, s4[4] = {0, 1, 0, -1};
      cs = c4[q];
      sn = s4[q];
    } else {
      const double rad = angleDegrees * 3.14159265358979323846 / 180.0;
      cs = std::cos(rad);
      sn = std::sin(rad);
    }
  }
  const PointF local[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  Quad q;
  for (int i = 0; i < 4; ++i) {
    const double dx = (local[i].x - px) * scaleX, dy = (local[i].y - py) * scaleY;
    // y points down on screen, so counter-clockwise on screen is this sign pattern.
    q.corners[i] = PointF{static_cast<float>(px + dx * cs + dy * sn), static_cast<float>(py - dx * sn + dy * cs)};
  }
  return q;
}

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height) {
  std::shared_ptr<Texture> texture = Texture::Create(width, height);
  if (!texture) return nullptr;
  return std::make_unique<RenderTarget>(std::move(texture));
}

RenderTarget::RenderTarget(SharedTexture texture) : mTexture(std::move(texture)) { ResetClip(); }

void RenderTarget::SetClip(RectI clip) { mClip = Intersect(clip, RectI{0, 0, width(), height()}); }

void RenderTarget::ResetClip() { mClip = RectI{0, 0, width(), height()}; }

void RenderTarget::Clear(Rgba8 color) {
  if (mClip.w <= 0 || mClip.h <= 0) return;
  const std::uint32_t word = PackArgb(color);
  std::uint32_t* words = mTexture->MutableWords();
  const int pitch = mTexture->pitchWords();
  std::uint32_t* first = words + static_cast<size_t>(mClip.y) * pitch + mClip.x;
  std::fill_n(first, mClip.w, word);
  // The other rows are copies of the first.
  for (int y = mClip.y + 1; y < mClip.y + mClip.h; ++y) {
    std::memcpy(words + static_cast<size_t>(y) * pitch + mClip.x, first, static_cast<size_t>(mClip.w) * 4);
  }
}

void RenderTarget::FillQuad(const Quad& quad, Rgba8 color, const DrawOptions& options) {
  const std::uint32_t alpha = Div255(Div255(color.a * std::uint32_t{options.tint.a}) * AlphaByte(options.alpha));
  const std::uint64_t threshold = DissolveThreshold(options.dissolve);
  if (alpha == 0 || threshold >= kNoiseRange || mClip.w <= 0 || mClip.h <= 0) return;
  const std::uint32_t r = Div255(color.r * std::uint32_t{options.tint.r});
  const std::uint32_t g = Div255(color.g * std::uint32_t{options.tint.g});
  const std::uint32_t b = Div255(color.b * std::uint32_t{options.tint.b});
  std::uint32_t* words = mTexture->MutableWords();
  const int pitch = mTexture->pitchWords();

  RectF rect;
  if (AxisAligned(quad, rect)) {
    PixelSpan s;
    if (!SpanOf(rect, mClip, s)) return;
    const std::uint32_t solid = kOpaque | (r << 16) | (g << 8) | b;
    for (int y = s.y0; y < s.y1; ++y) {
      std::uint32_t* row = words + static_cast<size_t>(y) * pitch;
      if (threshold == 0 && alpha == 255) {
        if (y == s.y0) {
          std::fill(row + s.x0, row + s.x1, solid);
        } else {
          // Opaque rows are copies of the first.
          std::memcpy(row + s.x0, words + static_cast<size_t>(s.y0) * pitch + s.x0, static_cast<size_t>(s.x1 - s.x0) * 4);
        }
        continue;
      }
      if (threshold == 0) {
        BlendSolidRow(row, s.x0, s.x1, r, g, b, alpha);
        continue;
      }
      for (int x = s.x0; x < s.x1; ++x) {
        if (threshold != 0 && NoiseBits(x - s.fullX0, y - s.fullY0) < threshold) continue;
        BlendPixel(row[x], r, g, b, alpha);
      }
    }
    return;
  }
  const double w = Length(quad.corners[0], quad.corners[1]), h = Length(quad.corners[0], quad.corners[3]);
  RasterQuad(words, pitch, quad, mClip, [&](std::uint32_t& d, double u, double v) {
    if (threshold != 0) {
      const int lx = static_cast<int>(std::min(u * w, w - 0.5)), ly = static_cast<int>(std::min(v * h, h - 0.5));
      if (NoiseBits(lx, ly) < threshold) return;
    }
    BlendPixel(d, r, g, b, alpha);
  });
}

void RenderTarget::DrawTexture(const Texture& source, const Quad& quad, const DrawOptions& options) {
  DrawTexture(source, RectI{0, 0, source.width(), source.height()}, quad, options);
}

void RenderTarget::DrawTexture(const Texture& source, RectI sourceRect, const Quad& quad,
                               const DrawOptions& options) {
  if (&source == mTexture.get()) {
    Log::Error("[RenderTarget] a texture cannot be drawn into itself");
    return;
  }
  const RectI src = Intersect(sourceRect, RectI{0, 0, source.width(), source.height()});
  const std::uint32_t alphaMul = Div255(std::uint32_t{options.tint.a} * AlphaByte(options.alpha));
  const std::uint64_t threshold = DissolveThreshold(options.dissolve);
  if (src.w <= 0 || src.h <= 0 || alphaMul == 0 || threshold >= kNoiseRange || mClip.w <= 0 || mClip.h <= 0) return;
  const std::uint32_t tr = options.tint.r, tg = options.tint.g, tb = options.tint.b;
  const bool plainColour = tr == 255 && tg == 255 && tb == 255;
  std::uint32_t* words = mTexture->MutableWords();
  const int pitch = mTexture->pitchWords();
  const std::uint32_t* texels = source.Words();
  const int srcPitch = source.pitchWords();

  const std::uint32_t tint[3] = {tr, tg, tb};
  auto shade = [plainColour, alphaMul, &tint](std::uint32_t& d, std::uint32_t t) __attribute__((always_inline)) {
    ShadeTexel(d, t, alphaMul, plainColour, tint);
  };

  RectF rect;
  if (AxisAligned(quad, rect)) {
    PixelSpan s;
    if (!SpanOf(rect, mClip, s)) return;
    // Texel column in 32.32 fixed point, stepped per pixel.
    const double stepX = static_cast<double>(src.w) / rect.w;
    const std::int64_t step = static_cast<std::int64_t>(std::llround(stepX * 4294967296.0));
    // Stepped from the rectangle's own first column, so a pixel samples the
    // same texel whatever the clip (a partial redraw matches a full one).
    const std::int64_t fullStart =
        std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor((s.fullX0 + 0.5 - rect.x) * stepX * 4294967296.0)));
    const std::int64_t start = fullStart + static_cast<std::int64_t>(s.x0 - s.fullX0) * step;
    const bool copyRows = plainColour && alphaMul == 255 && threshold == 0 && source.IsOpaque();
    const int firstTexel = static_cast<int>(start >> 32);
    const bool straightCopy = copyRows && step == (std::int64_t{1} << 32) && firstTexel >= 0 &&
                              firstTexel + (s.x1 - s.x0) <= src.w;
    for (int y = s.y0; y < s.y1; ++y) {
      const int ty = TexelIndex((y + 0.5 - rect.y) / rect.h, src.y, src.h);
      const std::uint32_t* srcRow = texels + static_cast<size_t>(ty) * srcPitch + src.x;
      std::uint32_t* row = words + static_cast<size_t>(y) * pitch;
      if (straightCopy) {
        std::memcpy(row + s.x0, srcRow + firstTexel, static_cast<size_t>(s.x1 - s.x0) * 4);
        continue;
      }
      // One loop per case keeps the per-pixel work free of tests that never change.
      std::int64_t fx = start;
      if (copyRows) {
        for (int x = s.x0; x < s.x1; ++x, fx += step) row[x] = srcRow[std::min(static_cast<int>(fx >> 32), src.w - 1)];
      } else if (threshold == 0) {
        const bool unit = step == (std::int64_t{1} << 32) && firstTexel >= 0 && firstTexel + (s.x1 - s.x0) <= src.w;
        if (plainColour) {
          (unit ? ShadeRow<true, true> : ShadeRow<true, false>)(row, s.x0, s.x1, srcRow, fx, step, src.w, alphaMul, tint);
        } else {
          (unit ? ShadeRow<false, true> : ShadeRow<false, false>)(row, s.x0, s.x1, srcRow, fx, step, src.w, alphaMul, tint);
        }
      } else {
        for (int x = s.x0; x < s.x1; ++x, fx += step) {
          const int tx = std::min(static_cast<int>(fx >> 32), src.w - 1);
          if (NoiseBits(src.x + tx, ty) < threshold) continue;
          shade(row[x], srcRow[tx]);
        }
      }
    }
    return;
  }
  RasterQuad(words, pitch, quad, mClip, [&](std::uint32_t& d, double u, double v) {
    const int tx = TexelIndex(u, src.x, src.w), ty = TexelIndex(v, src.y, src.h);
    if (threshold != 0 && NoiseBits(tx, ty) < threshold) return;
    shade(d, texels[static_cast<size_t>(ty) * srcPitch + tx]);
  });
}

}  // namespace eng
