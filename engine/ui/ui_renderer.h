// Draws the UI into pixels: every camera's background, then the canvases in
// sorting order with their images, raw images, labels and particle bursts,
// through the software renderer. Also renders a camera or one sub-tree off
// screen, for share images and masks. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/render_target.h"

namespace eng {

class Camera;
class FontCache;
class GameObject;
class TextLabel;
class World;

class UiRenderer {
 public:
  // Registers the frame drawer with the display and the font-backed text
  // measurer. Without fonts (none installed) labels are not drawn and the
  // stand-in measurer stays, with an error logged once.
  static void Install(World& world);
  static void Uninstall();

  // Draws what the screen shows into `target`: cameras clear with their
  // background colour (the first by depth), then every root canvas.
  static void DrawScreen(RenderTarget& target);
  // The same, unless `target` already holds exactly the picture this frame
  // would draw (the same draw calls, textures unchanged since, and nothing
  // else drawn into it): then it is left alone. `force` draws anyway. True
  // when it drew. Cameras with their own texture redraw it only when their
  // picture changed, in either case.
  static bool DrawScreenIfChanged(RenderTarget& target, bool force = false);
  // A label's text as the screen draws it: the picture of its glyphs (in the
  // text's own colours, straight alpha), the part of it shown, where that
  // lands in target pixels, and the alpha it is blended with.
  struct DrawnText {
    const TextLabel* label = nullptr;
    SharedTexture picture;
    RectI source;
    Quad quad;
    float alpha = 1;
  };
  // Draws what the screen shows into `target` with every label's text left
  // out and everything else in place (what the text is read against), and
  // returns the text it left out, in drawing order. Text inside cameras with
  // their own texture is part of their picture and stays drawn. Leaves what
  // DrawScreenIfChanged compares with as it was.
  static std::vector<DrawnText> DrawScreenWithoutText(RenderTarget& target);
  // Draws what the screen shows into `target` with every label's text drawn
  // as a solid block of `color` over the area of its picture: where a block
  // shows in the frame, that text is seen; where it does not, something drawn
  // later covers it. Leaves what DrawScreenIfChanged compares with as it was.
  static void DrawScreenWithTextAsBlocks(RenderTarget& target, Rgba8 color);
  // Renders what `camera` sees into a new texture of width x height.
  static SharedTexture RenderCamera(const Camera& camera, int width, int height);
  // Renders `root` and its children alone into a new transparent texture of
  // width x height, as seen through `camera` (nullptr: canvas units are pixels).
  static SharedTexture RenderSubtree(const GameObject& root, const Camera* camera, int width, int height);

  // The fonts in use (nullptr when none could be loaded).
  static FontCache* fonts();
};

}  // namespace eng
