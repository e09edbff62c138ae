// The game's vector art (hearts, bombs, icons): SVG files drawn by librsvg at
// the exact pixel size they are shown at, so they stay sharp on every window.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/render/texture.h"

namespace eng {

// A parsed SVG file, ready to be drawn at any size. Parsing costs far more
// than drawing, so a document is kept and drawn again when the size changes.
// Main thread only; not copyable.
class SvgDocument {
 public:
  // Parses the file at `path`. Returns null and sets `error` (when given)
  // for a missing or malformed file; never crashes.
  static std::unique_ptr<SvgDocument> Load(const std::string& path, std::string* error = nullptr);
  // Parses SVG bytes held in memory.
  static std::unique_ptr<SvgDocument> Parse(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  // The drawing's own size (its viewBox, else width/height), in its units.
  float intrinsicWidth() const { return mWidth; }
  float intrinsicHeight() const { return mHeight; }

  // Draws the whole drawing scaled to fit width x height (aspect kept,
  // centred) into a new texture with straight alpha. Returns null (and logs)
  // for an invalid size or a drawing librsvg cannot render.
  std::unique_ptr<Texture> Rasterize(int width, int height) const;

 private:
  explicit SvgDocument(void* handle);
  void* mHandle = nullptr;  // RsvgHandle
  float mWidth = 0;
  float mHeight = 0;
};

// Turns cairo's premultiplied ARGB words into straight alpha in place, so
// edges do not darken when the renderer blends them as straight alpha.
void UnpremultiplyArgb(std::uint32_t* words, int width, int height, int pitchWords);

}  // namespace eng
