// The software renderer: blending and dissolve pixel values, quads turned and
// clipped, read-back formats, and PNG/JPEG in and out.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// std::to_string prints the channels as numbers; streaming the bytes directly would print
// characters.
std::string Text(Rgba8 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// The temporary target draws into the texture it shares with t, so t holds the colour once the
// target is gone.
std::shared_ptr<Texture> Solid(int w, int h, Rgba8 color) {
  std::shared_ptr<Texture> t = Texture::Create(w, h);
  RenderTarget(t).Clear(color);
  return t;
}

// The process id keeps test processes that run at the same time from using each other's files.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("tovalin_render_test_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

TEST(Texture, OffscreenTargetSizeAndReadBackFormats) {
  auto target = RenderTarget::Create(7, 5);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->width(), 7);
  EXPECT_EQ(target->height(), 5);
  EXPECT_EQ(target->texture()->GetPixel(3, 3), Rgba8{});  // starts transparent black
  target->Clear(Rgba8{10, 20, 30, 255});
  // This is the last pixel of the last row, so its bytes must end the read-back. That shows rows
  // are packed without padding. Its low alpha also shows that the colour is neither premultiplied
  // nor changed when RGB24 drops alpha.
  target->texture()->SetPixel(6, 4, Rgba8{1, 2, 3, 4});

  const auto rgba = target->texture()->GetPixels();
  ASSERT_EQ(rgba.size(), 7u * 5 * 4);
  EXPECT_EQ((std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4)), (std::vector<std::uint8_t>{10, 20, 30, 255}));
  EXPECT_EQ((std::vector<std::uint8_t>(rgba.end() - 4, rgba.end())), (std::vector<std::uint8_t>{1, 2, 3, 4}));

  const auto rgb = target->texture()->ReadPixelsRGB24();
  ASSERT_EQ(rgb.size(), 7u * 5 * 3);
  EXPECT_EQ((std::vector<std::uint8_t>(rgb.begin(), rgb.begin() + 3)), (std::vector<std::uint8_t>{10, 20, 30}));
  EXPECT_EQ((std::vector<std::uint8_t>(rgb.end() - 3, rgb.end())), (std::vector<std::uint8_t>{1, 2, 3}));

  // A side of zero or one above the limit gives null instead of a target.
  EXPECT_EQ(RenderTarget::Create(0, 10), nullptr);
  EXPECT_EQ(RenderTarget::Create(10, Texture::kMaxSide + 1), nullptr);
}

TEST(Texture, PixelsInAndOutAsRgba) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  auto t = Texture::FromRgba32(3, 2, bytes);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetPixels(), bytes);
  // Pixel (1, 1) is number 1 * 3 + 1 = 4 in row order, so it starts at byte 16, which holds 17.
  EXPECT_EQ(t->GetPixel(1, 1), (Rgba8{17, 18, 19, 20}));
  EXPECT_EQ(t->GetPixel(3, 0), Rgba8{});  // outside
  t->SetPixel(-1, 0, kRed);                // ignored
  // A buffer of the wrong length is refused as a whole: 3 x 2 pixels need 24 bytes, and the old
  // pixels must survive the failed call.
  EXPECT_FALSE(t->SetPixels(std::vector<std::uint8_t>(5)));
  EXPECT_EQ(t->GetPixels(), bytes);
  EXPECT_EQ(Texture::FromRgba32(3, 2, std::vector<std::uint8_t>(10)), nullptr);
  EXPECT_FALSE(t->IsOpaque());
  EXPECT_TRUE(Solid(4, 4, kRed)->IsOpaque());
}

// Source-over with straight alpha; every value worked out by hand from
// out = src * a + dst * (1 - a) (and its translucent-target form).
TEST(RenderTarget, AlphaBlendingPixelValues) {
  struct Case {
    const char* name;
    Rgba8 dst;
    Rgba8 src;
    Rgba8 tint;
    float alpha;
    Rgba8 expected;
  };
  // Alpha 0.5 becomes 128, so red over blue gives 255 * 128 / 255 = 128 red and 255 * 127 / 255 =
  // 127 blue. Source alpha 128 with group alpha 0.5 gives 128 * 128 / 255 = 64.
  const Case cases[] = {
      {"opaque source replaces", kBlue, kRed, kWhite, 1, kRed},
      {"group alpha half", kBlue, kRed, kWhite, 0.5f, {128, 0, 127, 255}},
      {"source alpha half", kBlack, {255, 255, 255, 128}, kWhite, 1, {128, 128, 128, 255}},
      {"source and group alpha multiply", kBlack, {255, 255, 255, 128}, kWhite, 0.5f, {64, 64, 64, 255}},
      {"tint multiplies colour", kBlack, kWhite, {255, 128, 0, 255}, 1, {255, 128, 0, 255}},
      {"tint alpha multiplies", kBlack, kWhite, {255, 255, 255, 51}, 1, {51, 51, 51, 255}},
      {"zero alpha leaves target", kGreen, kRed, kWhite, 0, kGreen},
      {"onto transparent keeps colour", {0, 0, 0, 0}, kRed, kWhite, 0.5f, {255, 0, 0, 128}},
      {"translucent onto translucent", {255, 0, 0, 128}, {0, 0, 255, 128}, kWhite, 1, {85, 0, 170, 192}},
  };
  for (const Case& c : cases) {
    // Each row must give the same value on all four paths, so a special case for upright quads or
    // fills cannot drift from the general one.
    for (int path = 0; path < 4; ++path) {
      // 0: fill, 1: texture, 2: turned fill, 3: turned texture.
      auto target = RenderTarget::Create(40, 40);
      target->Clear(c.dst);
      DrawOptions options;
      options.tint = c.tint;
      options.alpha = c.alpha;
      const Quad quad = path < 2 ? QuadFromRect(RectF{10, 10, 20, 20}) : QuadFromRect(RectF{10, 10, 20, 20}, 30);
      if (path % 2 == 0) {
        target->FillQuad(quad, c.src, options);
      } else {
        target->DrawTexture(*Solid(8, 8, c.src), quad, options);
      }
      // The quad is centred on (20, 20), so this pixel is covered whether or not it is turned. At
      // 30 degrees no corner gets further than about 14.1 from the centre, so (1, 1) stays
      // outside.
      const Rgba8 got = target->texture()->GetPixel(20, 20);
      EXPECT_EQ(got, c.expected) << c.name << " path " << path << " got " << Text(got);
      EXPECT_EQ(target->texture()->GetPixel(1, 1), c.dst) << c.name << " path " << path;
    }
  }
}

TEST(RenderTarget, DissolveDropsPixelsBelowTheFactor) {
  auto picture = Solid(64, 64, kRed);
  for (float factor : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    auto target = RenderTarget::Create(64, 64);
    target->Clear(kBlue);
    DrawOptions options;
    options.dissolve = factor;
    // Drawn at its own size from the origin, so texel and pixel coordinates are the same and the
    // noise can be looked up by pixel.
    target->DrawTexture(*picture, QuadFromRect(RectF{0, 0, 64, 64}), options);
    int dropped = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // The comparison is strict: a pixel whose noise equals the factor is kept. The expectation
        // uses the renderer's own noise function, so this loop checks where the noise is applied,
        // and the share below checks how it is spread.
        const bool drop = DissolveNoise(x, y) < factor;
        dropped += drop;
        ASSERT_EQ(target->texture()->GetPixel(x, y), drop ? kBlue : kRed) << factor << " at " << x << "," << y;
      }
    }
    // The noise is spread evenly: the dropped share follows the factor.
    EXPECT_NEAR(dropped / 4096.0, factor, 0.04) << factor;
  }
}

TEST(RenderTarget, DissolveCombinesWithAlphaAndFollowsThePicture) {
  auto picture = Solid(16, 16, kRed);
  auto target = RenderTarget::Create(64, 64);
  target->Clear(kBlue);
  DrawOptions options;
  options.dissolve = 0.5f;
  options.alpha = 0.5f;
  // Drawn twice the size at an offset: each texel covers 2 x 2 pixels, and
  // the texel's noise decides for all four.
  target->DrawTexture(*picture, QuadFromRect(RectF{10, 6, 32, 32}), options);
  for (int ty = 0; ty < 16; ++ty) {
    for (int tx = 0; tx < 16; ++tx) {
      // Dissolve either drops a texel or keeps it; a kept one is still blended at half alpha,
      // giving the mix of red and blue.
      const Rgba8 want = DissolveNoise(tx, ty) < 0.5f ? kBlue : Rgba8{128, 0, 127, 255};
      for (int k = 0; k < 4; ++k) {
        // k walks the 2 x 2 block: k % 2 is the column and k / 2 the row.
        ASSERT_EQ(target->texture()->GetPixel(10 + tx * 2 + k % 2, 6 + ty * 2 + k / 2), want) << tx << "," << ty;
      }
    }
  }
  // A plain fill dissolves by its own pixel grid, wherever it is drawn.
  auto fill = RenderTarget::Create(64, 64);
  fill->Clear(kBlack);
  DrawOptions fillOptions;
  fillOptions.dissolve = 0.3f;
  // The noise is counted from the corner of the fill, so the pixel at (20, 30) uses noise (0, 0).
  fill->FillRect(RectF{20, 30, 10, 10}, kWhite, fillOptions);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(fill->texture()->GetPixel(20 + x, 30 + y), DissolveNoise(x, y) < 0.3f ? kBlack : kWhite);
    }
  }
}

TEST(RenderTarget, SceneWithScaledTurnedAndClippedQuads) {
  auto target = RenderTarget::Create(200, 200);
  const Rgba8 background{20, 20, 20, 255};
  target->Clear(background);
  // This refers to the target's live texture, so each check sees all draws made so far and must
  // stay after the draw it tests.
  Texture& pixels = *target->texture();

  // An axis-aligned fill covers exactly its pixels.
  target->FillRect(RectF{10, 10, 50, 30}, kGreen);
  EXPECT_EQ(pixels.GetPixel(10, 10), kGreen);
  EXPECT_EQ(pixels.GetPixel(59, 39), kGreen);
  // Right and bottom edges are exclusive: 10 + 50 = 60 is the first column left untouched, and 10
  // + 30 = 40 the first such row.
  EXPECT_EQ(pixels.GetPixel(60, 39), background);
  EXPECT_EQ(pixels.GetPixel(59, 40), background);
  EXPECT_EQ(pixels.GetPixel(9, 10), background);

  // A 2 x 2 picture stretched to 40 x 40: each texel becomes a 20 x 20 block.
  const std::vector<std::uint8_t> checker = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // The bytes run row by row from the top: red and green, then blue and white.
  auto quadrants = Texture::FromRgba32(2, 2, checker);
  target->DrawTexture(*quadrants, QuadFromRect(RectF{100, 10, 40, 40}));
  // The checks sit on both sides of the seams, at column 120 and row 30, where a rounding slip of
  // one pixel would show.
  EXPECT_EQ(pixels.GetPixel(100, 10), kRed);
  EXPECT_EQ(pixels.GetPixel(119, 29), kRed);
  EXPECT_EQ(pixels.GetPixel(120, 29), kGreen);
  EXPECT_EQ(pixels.GetPixel(119, 30), kBlue);
  EXPECT_EQ(pixels.GetPixel(139, 49), kWhite);
  EXPECT_EQ(pixels.GetPixel(140, 49), background);

  // A 100 x 20 bar turned a quarter turn about its centre stands upright.
  target->FillQuad(QuadFromRect(RectF{100, 140, 100, 20}, 90), kRed);
  // The centre is (150, 150), so the turned bar covers columns 140 to 159 and rows 100 to 199.
  EXPECT_EQ(pixels.GetPixel(150, 150), kRed);
  EXPECT_EQ(pixels.GetPixel(150, 105), kRed);
  EXPECT_EQ(pixels.GetPixel(150, 194), kRed);
  EXPECT_EQ(pixels.GetPixel(105, 150), background);  // where the unturned bar would be
  EXPECT_EQ(pixels.GetPixel(139, 150), background);
  EXPECT_EQ(pixels.GetPixel(140, 150), kRed);

  // A picture turned 45 degrees: its corners move onto the axes.
  auto canvas = RenderTarget::Create(100, 100);
  canvas->Clear(kBlack);
  // The square is centred on (50, 50) with a half diagonal of about 28.3, so its tips lie near
  // 21.7 and 78.3 on both axes. A point 25 from the centre along an axis is inside, while (31, 31)
  // lies beyond the slanted edge.
  canvas->DrawTexture(*quadrants, QuadFromRect(RectF{30, 30, 40, 40}, 45));
  const Texture& turned = *canvas->texture();
  EXPECT_EQ(turned.GetPixel(31, 31), kBlack);  // the unturned corner is empty now
  EXPECT_EQ(turned.GetPixel(68, 68), kBlack);
  // Counter-clockwise: the top-left (red) texel comes to the left, top-right
  // (green) to the top, bottom-left (blue) to the bottom, white to the right.
  EXPECT_EQ(turned.GetPixel(25, 50), kRed);
  EXPECT_EQ(turned.GetPixel(50, 25), kGreen);
  EXPECT_EQ(turned.GetPixel(50, 75), kBlue);
  EXPECT_EQ(turned.GetPixel(75, 50), kWhite);
  EXPECT_EQ(turned.GetPixel(20, 50), kBlack);  // beyond the tip (at 50 - 28.3)

  // Everything is held inside the clip.
  target->SetClip(RectI{0, 100, 50, 50});
  target->FillRect(RectF{-1000, -1000, 5000, 5000}, kBlue);
  target->DrawTexture(*quadrants, QuadFromRect(RectF{-50, 60, 300, 300}, 10));
  // Only a change is required here, as the picture drawn last decides the colour. The next three
  // points lie one pixel outside the clip, on its right, top and bottom sides.
  EXPECT_NE(pixels.GetPixel(0, 100), background);
  EXPECT_EQ(pixels.GetPixel(50, 120), background);
  EXPECT_EQ(pixels.GetPixel(20, 99), background);
  EXPECT_EQ(pixels.GetPixel(20, 150), background);
  target->ResetClip();
  // Resetting gives a clip of the whole target, not an empty rectangle.
  EXPECT_EQ(target->clip(), (RectI{0, 0, 200, 200}));
}

TEST(RenderTarget, SourceRectangleAndMirroring) {
  const std::vector<std::uint8_t> row = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  auto strip = Texture::FromRgba32(3, 1, row);
  auto target = RenderTarget::Create(30, 10);
  target->Clear(kBlack);
  // Only the green texel, stretched over 10 x 10.
  target->DrawTexture(*strip, RectI{1, 0, 1, 1}, QuadFromRect(RectF{0, 0, 10, 10}));
  EXPECT_EQ(target->texture()->GetPixel(0, 0), kGreen);
  EXPECT_EQ(target->texture()->GetPixel(9, 9), kGreen);
  // A negative horizontal scale mirrors the picture.
  target->DrawTexture(*strip, QuadFromRect(RectF{15, 0, 15, 10}, 0, -1, 1));
  EXPECT_EQ(target->texture()->GetPixel(16, 5), kBlue);
  EXPECT_EQ(target->texture()->GetPixel(22, 5), kGreen);
  EXPECT_EQ(target->texture()->GetPixel(28, 5), kRed);
}

TEST(Texture, PngRoundTripKeepsEveryPixel) {
  auto t = Texture::Create(33, 17);
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 33; ++x) {
      // Alpha runs from 255 down to 207, so the file must keep colour under partial alpha exactly.
      // x * y reaches 512 and wraps in the cast to a byte, which is harmless because the loaded
      // pixels are compared with the stored ones.
      t->SetPixel(x, y, Rgba8{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                              static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(255 - x - y)});
    }
  }
  const std::string path = TempPath("round.png");
  std::string error;
  ASSERT_TRUE(t->SavePng(path, &error)) << error;
  TextureResult loaded = LoadImageFile(path);
  // Removed before the result is checked, because a failed ASSERT leaves the test at once and
  // would leave the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.texture->width(), 33);
  EXPECT_EQ(loaded.texture->height(), 17);
  EXPECT_EQ(loaded.texture->GetPixels(), t->GetPixels());

  const std::vector<std::uint8_t> png = t->EncodePng();
  // The size is checked first so that reading the four signature bytes cannot run past the end.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ((std::vector<std::uint8_t>(png.begin(), png.begin() + 4)), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
  TextureResult decoded = DecodeImage(png);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.texture->GetPixels(), t->GetPixels());

  std::string badError;
  // The folder does not exist, so saving must return false and fill in the message.
  EXPECT_FALSE(t->SavePng("/nonexistent-dir/x.png", &badError));
  EXPECT_FALSE(badError.empty());
}

TEST(Texture, JpegDecodes) {
  auto t = Solid(16, 8, Rgba8{200, 40, 40, 255});
  const std::string path = TempPath("photo.jpg");
  // Written by SDL_image directly, where 0 means success, so the test needs no JPEG writer in the
  // engine.
  ASSERT_EQ(IMG_SaveJPG(t->surface(), path.c_str(), 95), 0) << IMG_GetError();
  TextureResult loaded = LoadImageFile(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.texture->width(), 16);
  EXPECT_EQ(loaded.texture->height(), 8);
  const Rgba8 c = loaded.texture->GetPixel(8, 4);
  // JPEG is lossy, so colours may differ by up to 6. It stores no alpha, so the loaded pixel must
  // be fully opaque.
  EXPECT_NEAR(c.r, 200, 6);
  EXPECT_NEAR(c.g, 40, 6);
  EXPECT_EQ(c.a, 255);
}

TEST(Texture, BrokenImagesFailCleanly) {
  auto png = Solid(20, 20, kRed)->EncodePng();
  ASSERT_FALSE(png.empty());
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // The PNG rows are cut from a valid file, one at half its length and one after the 8-byte
  // signature, so they start as real images and fail later than plain text does.
  const Case cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
      {"jpeg header only", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0}},
  };
  for (const Case& c : cases) {
    // A failure must be complete: a false result, no texture and a message.
    TextureResult r = DecodeImage(c.bytes);
    EXPECT_FALSE(r) << c.name;
    EXPECT_EQ(r.texture, nullptr) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;

    const std::string path = TempPath("broken.png");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    TextureResult fromFile = LoadImageFile(path);
    std::filesystem::remove(path);
    EXPECT_FALSE(fromFile) << c.name;
    // The same bytes read from a file must also name that file in the error, which DecodeImage
    // cannot do as it gets only bytes.
    EXPECT_NE(fromFile.error.find(path), std::string::npos) << c.name << ": " << fromFile.error;
  }
  TextureResult missing = LoadImageFile("/nonexistent/picture.png");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("/nonexistent/picture.png"), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace eng
