// The contact sheet: every shot downscaled into one grid with its caption,
// drawn by the game's own renderer, so a reviewer sees all screens at once.
#pragma once

#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace shots {

// Width and height of one thumbnail on the sheet, in pixels (a 9:16 phone screen).
inline constexpr int kThumbWidth = 216;
inline constexpr int kThumbHeight = 384;

struct Thumbnail {
  std::string caption;
  eng::SharedTexture picture;  // any size; drawn letterboxed into its cell
};

// A copy of `frame` scaled down to fit kThumbWidth x kThumbHeight.
eng::SharedTexture Downscale(const eng::Texture& frame);

// Draws the sheet, `columns` cells wide, and writes it to `path` as PNG.
// False, with the reason in `why`, when it could not be drawn or written.
bool WriteContactSheet(const std::vector<Thumbnail>& shots, int columns, const std::string& path, std::string* why);

}  // namespace shots
