// A picture an image shows: a texture and the part of it to use. Screens
// swap sprites by handle, so two images showing one sprite share it.
#pragma once

#include <memory>
#include <string>

#include "engine/base/rect.h"

namespace eng {

class Texture;

// Plain data; the renderer reads it, loaders fill it. Main thread only.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  // The used part of the texture in pixels (bottom-left origin); also the
  // sprite's natural size in canvas units.
  Rect rect;
};

using SpriteHandle = std::shared_ptr<Sprite>;

}  // namespace eng
