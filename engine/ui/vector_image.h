// Our own vector art on a canvas: hearts, bombs, cookies, icons, drawn from
// the SVG files in resources/ at the size they are shown.
#pragma once

#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/painted_graphic.h"

namespace eng {

// The art of one SVG file at the size last drawn. Nothing is read or drawn
// before the first Paint, so art of screens not yet shown costs nothing at
// start-up. Pictures are shared between all art showing the same file at the
// same size, and kept while one of them shows it. A missing or bad file is
// logged once and draws nothing. Paths are relative to the resources folder
// ("Art/heart_full.svg"). Main thread only.
class VectorArt {
 public:
  void Paint(const std::string& path, DrawList& target, const Quad& quad, const DrawOptions& options) const;
  // The picture last drawn (null before the first paint or for a bad file).
  const SharedTexture& texture() const { return mTexture; }

  // The file drawn once at width x height texels as a sprite, for pictures
  // stretched or swapped at run time (beams, particles, a warned node's
  // pattern). Callers showing the same file at the same size share one
  // sprite while any of them holds it. Null for a missing or bad file.
  static SpriteHandle SharedSprite(const std::string& path, int width, int height);

  // How many pictures were rasterised and files parsed in this process (for
  // tests that art stays off the first frame and is drawn once).
  static int rasterCount();
  static int parseCount();
  // Forgets the shared parsed files (tests; memory pressure).
  static void ClearCache();

 private:
  mutable std::string mPath;
  mutable SharedTexture mTexture;
};

// An Image showing vector art fitted into its rectangle, aspect kept; game
// code that tints images (held and lost hearts) tints it the same way.
class VectorImage : public Image, public Painted {
 public:
  std::string path;
  void Paint(DrawList& target, const Quad& quad, const DrawOptions& options) const override {
    mArt.Paint(path, target, quad, options);
  }
  const SharedTexture& cachedTexture() const { return mArt.texture(); }

 private:
  VectorArt mArt;
};

// Vector art that is not an image, for decoration that game code looking up
// a template's images must not find (the empty heart under a held one).
class VectorGraphic : public PaintedGraphic {
 public:
  VectorGraphic() { raycastTarget = false; }
  std::string path;
  void Paint(DrawList& target, const Quad& quad, const DrawOptions& options) const override {
    mArt.Paint(path, target, quad, options);
  }
  const SharedTexture& cachedTexture() const { return mArt.texture(); }

 private:
  VectorArt mArt;
};

}  // namespace eng
