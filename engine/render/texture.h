// Pictures in memory: what images, labels, share images and video frames are
// made of before they reach the screen. Pixels live in an SDL software surface.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

// One pixel as 8-bit red, green, blue and alpha (straight, not premultiplied).
struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  bool operator==(const Rgba8&) const = default;
};

class Texture;
using SharedTexture = std::shared_ptr<Texture>;

// The outcome of loading or decoding an image: a texture, or the reason there
// is none (`texture` is null exactly when `error` is not empty).
struct TextureResult {
  std::unique_ptr<Texture> texture;
  std::string error;
  explicit operator bool() const { return texture != nullptr; }
};

// A width x height picture that owns its pixels. Internally the pixels are
// 32-bit ARGB words (SDL_PIXELFORMAT_ARGB8888), the layout the software
// blitter is fastest with; every byte-level accessor speaks RGBA32 (bytes in
// the order R, G, B, A) so callers never see the internal order.
// Main thread only (like the rest of the renderer); not copyable.
class Texture {
 public:
  // Largest side accepted; anything bigger is treated as bad input.
  static constexpr int kMaxSide = 16384;

  // A texture of the given size with every pixel transparent black.
  // Returns null (and logs) when a side is not in 1..kMaxSide or memory runs out.
  static std::unique_ptr<Texture> Create(int width, int height);
  // A texture holding `rgba` (width * height * 4 bytes, rows top to bottom).
  // Returns null (and logs) when the size is invalid or the byte count is wrong.
  static std::unique_ptr<Texture> FromRgba32(int width, int height, std::span<const std::uint8_t> rgba);
  // Takes over `surface` (any format; converted to ARGB8888 when needed, in
  // which case the original is freed). Returns null for a null surface.
  static std::unique_ptr<Texture> AdoptSurface(SDL_Surface* surface);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return mWidth; }
  int height() const { return mHeight; }

  // Replaces all pixels with `rgba` (width * height * 4 bytes). Returns false
  // and changes nothing when the byte count is wrong.
  bool SetPixels(std::span<const std::uint8_t> rgba);
  // All pixels as RGBA32 bytes, rows top to bottom, no padding.
  std::vector<std::uint8_t> GetPixels() const;
  // The same into `out` (resized), so a caller reading every frame reuses its buffer.
  void GetPixels(std::vector<std::uint8_t>& out) const;
  // All pixels as RGB24 bytes (alpha dropped), rows top to bottom, no padding:
  // the read-back of an opaque picture such as a screenshot.
  std::vector<std::uint8_t> ReadPixelsRGB24() const;

  // One pixel; coordinates outside the texture read transparent black and
  // writes there are ignored.
  Rgba8 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba8 color);

  // Writes the picture as a PNG file with alpha. Returns false and sets
  // `error` (when given) on failure.
  bool SavePng(const std::string& path, std::string* error = nullptr) const;
  // The picture as PNG file bytes; empty on failure (which is logged).
  std::vector<std::uint8_t> EncodePng() const;

  // True when every pixel has alpha 255. Computed on demand and remembered
  // until the pixels change; lets the renderer copy instead of blend.
  bool IsOpaque() const;

  // Raw access for the renderer: ARGB8888 words, `pitchWords()` words per row.
  // Whoever writes through MutableWords() must not keep the pointer past the
  // texture's lifetime; writing marks the opacity as unknown.
  const std::uint32_t* Words() const { return mWords; }
  std::uint32_t* MutableWords() {
    mOpacity = Opacity::Unknown;
    mVersion = ++sVersions;
    return mWords;
  }
  // Changes whenever the pixels may have changed (each MutableWords() call),
  // and no two textures, living or gone, ever share a version: a drawer that
  // remembers (texture, version) knows the picture it drew is unchanged.
  std::uint64_t version() const { return mVersion; }
  int pitchWords() const { return mPitchWords; }
  // The underlying surface, for SDL calls (blits, image saving). Owned by the texture.
  SDL_Surface* surface() const { return mSurface; }

 private:
  enum class Opacity { Unknown, Opaque, Translucent };
  explicit Texture(SDL_Surface* surface);

  SDL_Surface* mSurface = nullptr;
  std::uint32_t* mWords = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mPitchWords = 0;
  mutable Opacity mOpacity = Opacity::Unknown;
  static inline std::uint64_t sVersions = 0;
  std::uint64_t mVersion = ++sVersions;
};

// Reads a PNG or JPEG file. A missing, truncated or corrupt file gives an
// error text naming the path; it never crashes.
TextureResult LoadImageFile(const std::string& path);
// Decodes PNG or JPEG bytes held in memory (a download, a packaged asset).
// Bad bytes give an error text.
TextureResult DecodeImage(std::span<const std::uint8_t> bytes);

// Packs and unpacks the internal pixel word.
constexpr std::uint32_t PackArgb(Rgba8 c) {
  return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}
constexpr Rgba8 UnpackArgb(std::uint32_t w) {
  return Rgba8{static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w),
               static_cast<std::uint8_t>(w >> 24)};
}

}  // namespace eng
