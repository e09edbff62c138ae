// The renderer's row fast paths (solid and translucent fills, translucent and
// tinted textures, opaque row copies) give exactly the pixels of the plain
// source-over blend, on opaque targets and on targets with translucent
// pixels, for every size around the block edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

// Adding half the divisor first turns the truncating division into rounding to nearest: 382 / 255
// gives 509 / 255 = 1, while 383 / 255 gives 510 / 255 = 2.
std::uint32_t RoundDiv(std::uint32_t num, std::uint32_t den) { return (num + den / 2) / den; }

// Straight-alpha source-over, rounded to nearest, written out plainly.
Rgba8 Over(Rgba8 d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  // This exit also protects the division below: with a source and a target both fully clear, total
  // would be 0.
  if (a == 0) return d;
  if (a == 255) return Rgba8{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255};
  // On an opaque target the result stays opaque, so one division by 255 is enough and alpha needs
  // no arithmetic.
  if (d.a == 255) {
    auto mix = [a](std::uint32_t s, std::uint32_t t) { return std::uint8_t(RoundDiv(s * a + t * (255 - a), 255)); };
    return Rgba8{mix(r, d.r), mix(g, d.g), mix(b, d.b), 255};
  }
  // Both weights are scaled by 255 to stay in integers. For red at alpha 128 under blue at alpha
  // 128, k = 128 * 127 = 16256 and total = 32640 + 16256 = 48896; red becomes 85, blue 170 and
  // alpha 48896 / 255, rounded to 192. The largest numerator is 255 * 65025, which fits 32 bits.
  const std::uint32_t k = d.a * (255 - a), total = a * 255 + k;
  auto mix = [&](std::uint32_t s, std::uint32_t t) { return std::uint8_t(RoundDiv(s * a * 255 + t * k, total)); };
  return Rgba8{mix(r, d.r), mix(g, d.g), mix(b, d.b), std::uint8_t(RoundDiv(total, 255))};
}

std::uint32_t Mul(std::uint32_t x, std::uint32_t y) { return RoundDiv(x * y, 255); }

// A background of random colours; with `holes`, one pixel in seven is translucent.
std::shared_ptr<Texture> Background(int w, int h, bool holes, std::mt19937& rng) {
  std::shared_ptr<Texture> t = Texture::Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A hole's alpha runs from 0 to 254, so fully clear pixels occur too. Braced initialisers
      // are evaluated left to right, so a fixed seed gives the same picture each time.
      const auto a = holes && rng() % 7 == 0 ? std::uint8_t(rng() % 255) : std::uint8_t{255};
      t->SetPixel(x, y, Rgba8{std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), a});
    }
  }
  return t;
}

struct Case {
  int w, h;
  Rgba8 color;  // the fill colour, or the tint of the texture
  float alpha;
};

// Crosses 7 sizes, 5 colours and 5 alphas into 175 cases. The widths sit just below, at and above
// 64, then run past two and three times 64 with a remainder left over.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  const int sizes[][2] = {{1, 1}, {3, 5}, {63, 2}, {64, 3}, {65, 4}, {130, 3}, {200, 2}};
  const Rgba8 colours[] = {{255, 255, 255, 255}, {0, 0, 0, 13}, {255, 128, 0, 128}, {17, 200, 99, 254},
                           {250, 5, 128, 255}};
  const float alphas[] = {1.0f, 0.05f, 0.5f, 0.004f, 0.999f};
  for (const auto& s : sizes) {
    for (const Rgba8& c : colours) {
      for (float a : alphas) cases.push_back(Case{s[0], s[1], c, a});
    }
  }
  return cases;
}

// Turns the float alpha into a byte before any blending. 0.5 gives 127.5 and so 128, 0.004 gives
// 1, and 0.999 gives 255, which is fully opaque although the float is below 1.
std::uint32_t AlphaByte(float alpha) { return alpha >= 1 ? 255 : static_cast<std::uint32_t>(std::lround(alpha * 255.0f)); }

TEST(RenderFastPath, FillsMatchTheReferenceBlend) {
  std::mt19937 rng(5);
  for (bool holes : {false, true}) {
    for (const Case& c : Cases()) {
      const int W = c.w + 4, H = c.h + 2;
      auto bg = Background(W, H, holes, rng);
      // The target draws on its own pixels built from the background, because bg is read
      // afterwards as the colour before the draw.
      RenderTarget target(Texture::FromRgba32(W, H, bg->GetPixels()));
      DrawOptions options;
      options.alpha = c.alpha;
      // The offset leaves two columns on each side and one row above and below, where a write
      // outside the rectangle would show.
      target.FillRect(RectF{2, 1, float(c.w), float(c.h)}, c.color, options);
      // The two alphas are multiplied and rounded once, before the blend. Colour alpha 13 with
      // alpha 0.004 gives 13 * 1 / 255, which rounds to 0, so that fill must change nothing.
      const std::uint32_t a = Mul(c.color.a, AlphaByte(c.alpha));
      for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
          const bool inside = x >= 2 && x < 2 + c.w && y >= 1 && y < 1 + c.h;
          const Rgba8 d = bg->GetPixel(x, y);
          const Rgba8 want = inside ? Over(d, c.color.r, c.color.g, c.color.b, a) : d;
          ASSERT_EQ(target.texture()->GetPixel(x, y), want)
              << c.w << "x" << c.h << " alpha " << c.alpha << " colour a " << int(c.color.a) << " at " << x << ","
              << y << (holes ? " with holes" : "");
        }
      }
    }
  }
}

TEST(RenderFastPath, TexturesMatchTheReferenceBlend) {
  std::mt19937 rng(9);
  for (bool holes : {false, true}) {
    for (bool scaled : {false, true}) {
      for (const Case& c : Cases()) {
        // A scaled draw stretches the picture to twice its width.
        const int tw = c.w, th = c.h, qw = scaled ? 2 * c.w : c.w;
        // The picture has translucent texels in both rounds; holes decides only about the
        // background.
        auto picture = Background(tw, th, true, rng);
        // Some texels fully clear and some fully solid, as in real pictures.
        picture->SetPixel(0, 0, Rgba8{1, 2, 3, 0});
        // A picture one pixel wide has no second column to make solid.
        if (tw > 1) picture->SetPixel(1, 0, Rgba8{9, 8, 7, 255});
        const int W = qw + 4, H = c.h + 2;
        auto bg = Background(W, H, holes, rng);
        RenderTarget target(Texture::FromRgba32(W, H, bg->GetPixels()));
        DrawOptions options;
        options.alpha = c.alpha;
        options.tint = c.color;
        target.DrawTexture(*picture, QuadFromRect(RectF{2, 1, float(qw), float(c.h)}), options);
        const std::uint32_t alphaMul = Mul(c.color.a, AlphaByte(c.alpha));
        for (int y = 0; y < H; ++y) {
          for (int x = 0; x < W; ++x) {
            const bool inside = x >= 2 && x < 2 + qw && y >= 1 && y < 1 + c.h;
            const Rgba8 d = bg->GetPixel(x, y);
            Rgba8 want = d;
            if (inside) {
              // At double width, target columns 2 and 3 read texel 0, columns 4 and 5 read texel
              // 1, and so on without filtering.
              const int tx = scaled ? (x - 2) / 2 : x - 2;
              const Rgba8 t = picture->GetPixel(tx, y - 1);
              // The order of rounding is part of the expected result: tint alpha and draw alpha
              // are combined first, then multiplied by the texel's alpha, and colours are tinted
              // before they are blended.
              want = Over(d, Mul(t.r, c.color.r), Mul(t.g, c.color.g), Mul(t.b, c.color.b), Mul(t.a, alphaMul));
            }
            ASSERT_EQ(target.texture()->GetPixel(x, y), want)
                << c.w << "x" << c.h << (scaled ? " scaled" : "") << " alpha " << c.alpha << " tint a "
                << int(c.color.a) << " at " << x << "," << y << (holes ? " with holes" : "");
          }
        }
      }
    }
  }
}

TEST(RenderFastPath, ClearAndOpaqueFillsCopyRowsWithinTheClip) {
  auto target = RenderTarget::Create(50, 40);
  target->Clear(Rgba8{1, 2, 3, 255});
  // The clip covers columns 5 to 34 and rows 6 to 25. The second Clear must respect it, and the
  // fill, which is taller than the target, may reach only columns 5 to 19 within it.
  target->SetClip(RectI{5, 6, 30, 20});
  target->Clear(Rgba8{9, 9, 9, 255});
  target->FillRect(RectF{0, 0, 20, 50}, Rgba8{200, 100, 50, 255});
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 50; ++x) {
      const bool clip = x >= 5 && x < 35 && y >= 6 && y < 26;
      const Rgba8 want = !clip ? Rgba8{1, 2, 3, 255} : x < 20 ? Rgba8{200, 100, 50, 255} : Rgba8{9, 9, 9, 255};
      ASSERT_EQ(target->texture()->GetPixel(x, y), want) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace eng
