// librsvg draws through cairo into our texture's own pixels; cairo's ARGB32
// word is our ARGB8888 word, only premultiplied.
#include "engine/render/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "engine/base/log.h"

namespace eng {

// Loads SVG drawings through librsvg and renders them into textures. Load and Parse both end in a
// document that owns one librsvg handle, or in Failed, which reports the reason. Rasterize lets
// cairo draw straight into a new texture's memory, then converts those pixels in place to straight
// alpha, which must wait until cairo has finished with them.
void UnpremultiplyArgb(std::uint32_t* words, int width, int height, int pitchWords) {
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = words + static_cast<size_t>(y) * pitchWords;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t w = row[x];
      const std::uint32_t a = w >> 24;
      // Avoids dividing by zero, and clears any colour left in an invisible pixel.
      if (a == 0) {
        row[x] = 0;
        continue;
      }
      if (a == 255) continue;
      // Divides by alpha with rounding: c = 64 at a = 128 gives (16320 + 64) / 128 = 128. The cap
      // stops a channel larger than its alpha from spilling into the neighbouring bits.
      auto channel = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (channel((w >> 16) & 0xff) << 16) | (channel((w >> 8) & 0xff) << 8) | channel(w & 0xff);
    }
  }
}

namespace {

// Consumes gerror, so its text is copied before it is freed. Both gerror and error may be null.
std::unique_ptr<SvgDocument> Failed(GError* gerror, const std::string& what, std::string* error) {
  std::string message = what + ": " + (gerror && gerror->message ? gerror->message : "unreadable SVG");
  if (gerror) g_error_free(gerror);
  if (error) *error = message;
  return nullptr;
}

}  // namespace

// Takes over the caller's reference to the handle; the destructor releases it. The size comes from
// the first source that gives a positive one: the pixel size, then the viewBox, then 100 x 100. A
// drawing with no pixel size and a 24 x 24 viewBox reports 24 x 24.
SvgDocument::SvgDocument(void* handle) : mHandle(handle) {
  auto* h = static_cast<RsvgHandle*>(handle);
  gdouble w = 0, hgt = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) && w > 0 && hgt > 0) {
    mWidth = static_cast<float>(w);
    mHeight = static_cast<float>(hgt);
    return;
  }
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength lw{}, lh{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(h, &hasWidth, &lw, &hasHeight, &lh, &hasViewBox, &viewBox);
  if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
    mWidth = static_cast<float>(viewBox.width);
    mHeight = static_cast<float>(viewBox.height);
  } else {
    mWidth = mHeight = 100;
  }
}

SvgDocument::~SvgDocument() {
  if (mHandle) g_object_unref(static_cast<RsvgHandle*>(mHandle));
}

std::unique_ptr<SvgDocument> SvgDocument::Load(const std::string& path, std::string* error) {
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
  if (!handle) return Failed(gerror, path, error);
  return std::unique_ptr<SvgDocument>(new SvgDocument(handle));
}

std::unique_ptr<SvgDocument> SvgDocument::Parse(std::span<const std::uint8_t> bytes, std::string* error) {
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &gerror);
  if (!handle) return Failed(gerror, "SVG data", error);
  return std::unique_ptr<SvgDocument>(new SvgDocument(handle));
}

std::unique_ptr<Texture> SvgDocument::Rasterize(int width, int height) const {
  auto texture = Texture::Create(width, height);
  if (!texture) return nullptr;
  std::uint32_t* words = texture->MutableWords();
  // Cairo wants the row stride in bytes, while the texture counts 4-byte words.
  const int pitchBytes = texture->pitchWords() * 4;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(words),
                                                                 CAIRO_FORMAT_ARGB32, width, height, pitchBytes);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    Log::Error("[SvgDocument] Cannot draw at " + std::to_string(width) + "x" + std::to_string(height));
    // Cairo returns a surface object even on failure, so it is destroyed on this path too.
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  GError* gerror = nullptr;
  const bool ok = rsvg_handle_render_document(static_cast<RsvgHandle*>(mHandle), cr, &viewport, &gerror);
  cairo_destroy(cr);
  // Completes pending drawing, so the pixels are final before they are converted below. The
  // surface only borrows the texture's memory and must be gone before the texture can be.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  if (!ok) {
    Log::Error(std::string("[SvgDocument] Cannot render: ") + (gerror && gerror->message ? gerror->message : "?"));
    if (gerror) g_error_free(gerror);
    return nullptr;
  }
  UnpremultiplyArgb(texture->MutableWords(), width, height, texture->pitchWords());
  return texture;
}

}  // namespace eng
