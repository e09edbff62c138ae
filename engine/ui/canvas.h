// The root of a screen's UI: fits a portrait reference layout to whatever
// screen the game runs on, and orders screens drawn over each other.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace eng {

class Camera;

// A canvas on an object makes that object's branch one drawn and hit-tested
// layer. A root canvas (one with no canvas above it) places its own rectangle
// to cover the whole target in canvas units; a nested canvas is just part of
// its root's tree. Main thread only.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  // Camera mode: drawn through worldCamera, planeDistance in front of it.
  // Without a camera a camera-mode canvas behaves as an overlay.
  RenderMode renderMode = RenderMode::ScreenSpaceCamera;
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  // Higher orders draw later and catch pointers first.
  int sortingOrder = 0;

  // Scale with screen size: canvas units are chosen so that the reference
  // resolution fits the screen, matching its width (0), its height (1) or a
  // blend (in log space) in between.
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  // Pixels per canvas unit in constant-pixel-size mode.
  float constantScaleFactor = 1;

  // Pixels per canvas unit for the current target size.
  float scaleFactor() const;
  bool isRootCanvas() const;
  // The root canvas over this one (itself when it is the root).
  Canvas* rootCanvas();
  // The camera pointer positions go through (nullptr for an overlay).
  Camera* eventCamera() const;
  // Size of the target in pixels: the camera's, or the screen's.
  Vec2 targetSize() const;

  // For a root canvas: sizes and places its rectangle to cover the target.
  // The UI system calls it every frame before layout; nested canvases do
  // nothing.
  void UpdatePlacement();

  // Active, enabled canvases in the order they were enabled.
  static const std::vector<Canvas*>& all();

  ~Canvas() override;

 protected:
  void Awake() override { UpdatePlacement(); }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
