// Pictures in memory: SDL surfaces in ARGB8888, with PNG/JPEG loading through
// SDL_image and PNG writing for share images and masks.
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/log.h"

namespace eng {
namespace {

// Creates, loads, reads, edits and saves pictures held as SDL surfaces. Decoded files and byte
// buffers pass through FromDecodedSurface and AdoptSurface, which bring them to ARGB8888, while
// Create starts from blank pixels. A Texture owns its surface and keeps the pixel pointer, size
// and pitch beside it, so rows are stepped by pitch and not by width. EncodePng writes through a
// small SDL stream that collects the bytes in a vector.
bool ValidSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= Texture::kMaxSide && height <= Texture::kMaxSide;
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// An SDL_RWops that appends whatever is written to a byte vector, so PNG
// encoding needs no temporary file.
struct VectorSink {
  // Borrowed: the vector must outlive the stream that writes to it.
  std::vector<std::uint8_t>* bytes;
};

// SDL expects the number of objects written, not bytes, so the result is count although size *
// count bytes are appended.
size_t SDLCALL SinkWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  auto* sink = static_cast<VectorSink*>(ops->hidden.unknown.data1);
  const auto* p = static_cast<const std::uint8_t*>(data);
  sink->bytes->insert(sink->bytes->end(), p, p + size * count);
  return count;
}
Sint64 SDLCALL SinkSize(SDL_RWops* ops) {
  return static_cast<Sint64>(static_cast<VectorSink*>(ops->hidden.unknown.data1)->bytes->size());
}
Sint64 SDLCALL SinkSeek(SDL_RWops* ops, Sint64 offset, int whence) {
  // The PNG writer only asks where it is; report the end.
  if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return SinkSize(ops);
  // Moving elsewhere is refused, because SinkWrite can only append.
  return -1;
}
size_t SDLCALL SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees only the stream object; the sink and its vector belong to EncodePng.
int SDLCALL SinkClose(SDL_RWops* ops) {
  SDL_FreeRW(ops);
  return 0;
}

// Takes ownership of the surface on every path. A null surface means decoding failed, and the
// reason is then taken from SDL_image.
TextureResult FromDecodedSurface(SDL_Surface* surface, const std::string& what) {
  TextureResult result;
  if (!surface) {
    result.error = "cannot decode image " + what + ": " + IMG_GetError();
    return result;
  }
  if (!ValidSize(surface->w, surface->h)) {
    result.error = "image " + what + " has an unusable size " + SizeText(surface->w, surface->h);
    // AdoptSurface has not taken the surface yet, so it is released here.
    SDL_FreeSurface(surface);
    return result;
  }
  result.texture = Texture::AdoptSurface(surface);
  if (!result.texture) result.error = "cannot convert image " + what + ": " + SDL_GetError();
  return result;
}

}  // namespace

// Needs a non-null surface with 32-bit pixels, which the destructor frees. SDL gives the pitch in
// bytes, and it may include padding after each row.
Texture::Texture(SDL_Surface* surface)
    : mSurface(surface),
      mWords(static_cast<std::uint32_t*>(surface->pixels)),
      mWidth(surface->w),
      mHeight(surface->h),
      mPitchWords(surface->pitch / 4) {}

Texture::~Texture() { SDL_FreeSurface(mSurface); }

std::unique_ptr<Texture> Texture::Create(int width, int height) {
  if (!ValidSize(width, height)) {
    Log::Error("[Texture] refusing texture of size " + SizeText(width, height));
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Error("[Texture] cannot create texture " + SizeText(width, height) + ": " + SDL_GetError());
    return nullptr;
  }
  // Surfaces start zeroed, which is transparent black in ARGB8888.
  return std::unique_ptr<Texture>(new Texture(surface));
}

std::unique_ptr<Texture> Texture::FromRgba32(int width, int height, std::span<const std::uint8_t> rgba) {
  // An invalid size skips this check, so Create reports it as a bad size and not as a wrong byte
  // count. A valid 2 x 2 picture needs 16 bytes.
  if (ValidSize(width, height) && rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("[Texture] " + std::to_string(rgba.size()) + " bytes do not make an RGBA picture of " +
               SizeText(width, height));
    return nullptr;
  }
  auto texture = Create(width, height);
  if (texture) texture->SetPixels(rgba);
  return texture;
}

// Owns the surface from the call on, even when it returns null: a surface in another format is
// freed once the conversion has been tried.
std::unique_ptr<Texture> Texture::AdoptSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!converted) return nullptr;
    surface = converted;
  }
  // Blits and blend modes are the renderer's business; the surface is plain pixels.
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  return std::unique_ptr<Texture>(new Texture(surface));
}

bool Texture::SetPixels(std::span<const std::uint8_t> rgba) {
  // Checked before anything is written, so a wrong length leaves the picture unchanged. The cast
  // makes the product size_t, not int.
  if (rgba.size() != static_cast<size_t>(mWidth) * mHeight * 4) {
    Log::Error("[Texture] SetPixels got " + std::to_string(rgba.size()) + " bytes for " + SizeText(mWidth, mHeight));
    return false;
  }
  std::uint32_t* words = MutableWords();
  const std::uint8_t* p = rgba.data();
  for (int y = 0; y < mHeight; ++y) {
    // The source bytes are tightly packed, but texture rows start mPitchWords apart.
    std::uint32_t* row = words + static_cast<size_t>(y) * mPitchWords;
    for (int x = 0; x < mWidth; ++x, p += 4) row[x] = PackArgb(Rgba8{p[0], p[1], p[2], p[3]});
  }
  return true;
}

std::vector<std::uint8_t> Texture::GetPixels() const {
  std::vector<std::uint8_t> out;
  GetPixels(out);
  return out;
}

// Resizes the given vector, so a caller that passes the same one again can reuse its storage.
void Texture::GetPixels(std::vector<std::uint8_t>& out) const {
  out.resize(static_cast<size_t>(mWidth) * mHeight * 4);
  std::uint8_t* p = out.data();
  for (int y = 0; y < mHeight; ++y) {
    const std::uint32_t* row = mWords + static_cast<size_t>(y) * mPitchWords;
    for (int x = 0; x < mWidth; ++x, p += 4) {
      const Rgba8 c = UnpackArgb(row[x]);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
}

// Drops alpha without blending: a translucent pixel keeps its stored colour.
std::vector<std::uint8_t> Texture::ReadPixelsRGB24() const {
  std::vector<std::uint8_t> out(static_cast<size_t>(mWidth) * mHeight * 3);
  std::uint8_t* p = out.data();
  for (int y = 0; y < mHeight; ++y) {
    const std::uint32_t* row = mWords + static_cast<size_t>(y) * mPitchWords;
    for (int x = 0; x < mWidth; ++x, p += 3) {
      const Rgba8 c = UnpackArgb(row[x]);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  return out;
}

Rgba8 Texture::GetPixel(int x, int y) const {
  // Coordinates outside the picture give a default Rgba8; SetPixel ignores them.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Rgba8{};
  return UnpackArgb(mWords[static_cast<size_t>(y) * mPitchWords + x]);
}

void Texture::SetPixel(int x, int y, Rgba8 color) {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
  MutableWords()[static_cast<size_t>(y) * mPitchWords + x] = PackArgb(color);
}

// Scans only while the answer is unknown and keeps it in mOpacity, so later calls are cheap until
// that is reset.
bool Texture::IsOpaque() const {
  if (mOpacity == Opacity::Unknown) {
    mOpacity = Opacity::Opaque;
    for (int y = 0; y < mHeight && mOpacity == Opacity::Opaque; ++y) {
      const std::uint32_t* row = mWords + static_cast<size_t>(y) * mPitchWords;
      // ANDing a row keeps alpha at 255 only if every pixel has it: 255 and 254 leave 254. The
      // outer loop stops after the first row that fails.
      std::uint32_t all = 0xFF000000u;
      for (int x = 0; x < mWidth; ++x) all &= row[x];
      if ((all & 0xFF000000u) != 0xFF000000u) mOpacity = Opacity::Translucent;
    }
  }
  return mOpacity == Opacity::Opaque;
}

bool Texture::SavePng(const std::string& path, std::string* error) const {
  if (IMG_SavePNG(mSurface, path.c_str()) != 0) {
    if (error) *error = "cannot write PNG " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

std::vector<std::uint8_t> Texture::EncodePng() const {
  std::vector<std::uint8_t> bytes;
  VectorSink sink{&bytes};
  SDL_RWops* ops = SDL_AllocRW();
  if (!ops) {
    Log::Error(std::string("[Texture] cannot encode PNG: ") + SDL_GetError());
    return {};
  }
  ops->type = SDL_RWOPS_UNKNOWN;
  ops->size = SinkSize;
  ops->seek = SinkSeek;
  ops->read = SinkRead;
  ops->write = SinkWrite;
  ops->close = SinkClose;
  // The sink lives in this function's frame, so the stream must be closed before returning.
  ops->hidden.unknown.data1 = &sink;
  // The 1 makes SDL_image close the stream, which runs SinkClose, so it is not freed here.
  if (IMG_SavePNG_RW(mSurface, ops, 1) != 0) {
    Log::Error(std::string("[Texture] cannot encode PNG: ") + IMG_GetError());
    // Bytes already collected are discarded, so a failure gives an empty vector and not a partial
    // PNG.
    return {};
  }
  return bytes;
}

TextureResult LoadImageFile(const std::string& path) {
  SDL_RWops* ops = SDL_RWFromFile(path.c_str(), "rb");
  if (!ops) return TextureResult{nullptr, "cannot open image " + path + ": " + SDL_GetError()};
  // The 1 closes the stream after decoding. A failed decode yields null, which FromDecodedSurface
  // turns into an error.
  return FromDecodedSurface(IMG_Load_RW(ops, 1), path);
}

TextureResult DecodeImage(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return TextureResult{nullptr, "cannot decode image (0 bytes): no data"};
  // SDL takes the length as an int, so a larger size would be cut by the cast below.
  if (bytes.size() > static_cast<size_t>(SDL_MAX_SINT32)) {
    return TextureResult{nullptr, "cannot decode image (" + std::to_string(bytes.size()) + " bytes): too large"};
  }
  // The stream reads the caller's bytes in place, which is enough because decoding ends before
  // this function returns.
  SDL_RWops* ops = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!ops) return TextureResult{nullptr, std::string("cannot decode image: ") + SDL_GetError()};
  return FromDecodedSurface(IMG_Load_RW(ops, 1), "(" + std::to_string(bytes.size()) + " bytes)");
}

}  // namespace eng
