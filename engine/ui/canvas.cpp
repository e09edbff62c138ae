// Canvas registry, scaling and root placement.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/base/screen.h"

namespace eng {
namespace {
// Keeps a shared list of enabled canvases and fits root canvases to their target. Enabling a
// canvas lists it and places it at once. In UpdatePlacement the usable event camera decides the
// target size, the target size feeds the scale, and both set the rectangle's scale, position and
// size. Nested canvases are listed too, but their placement is left alone.
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

const std::vector<Canvas*>& Canvas::all() { return Enabled(); }

// Keeps a dead pointer out of the shared list even if OnDisable did not run first; erasing an
// absent entry does nothing.
Canvas::~Canvas() { std::erase(Enabled(), this); }

void Canvas::OnEnable() {
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
  UpdatePlacement();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

Camera* Canvas::eventCamera() const {
  if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
  Camera* c = worldCamera.get();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

Vec2 Canvas::targetSize() const {
  if (Camera* c = eventCamera()) return {static_cast<float>(c->pixelWidth()), static_cast<float>(c->pixelHeight())};
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
  const Vec2 target = targetSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Working in logs makes the blend one of ratios: width ratio 2, height ratio 1 and match 0.5
  // give 2^0.5, about 1.41, not 1.5.
  const float logWidth = std::log2(target.x / referenceResolution.x);
  const float logHeight = std::log2(target.y / referenceResolution.y);
  return std::exp2(LerpUnclamped(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

bool Canvas::isRootCanvas() const {
  for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
    for (int i = 0; i < o->componentCount(); ++i) {
      auto* c = dynamic_cast<Canvas*>(o->component(i));
      if (c && c->isActiveAndEnabled()) return false;
    }
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
    for (int i = 0; i < o->componentCount(); ++i) {
      auto* c = dynamic_cast<Canvas*>(o->component(i));
      // No early exit: each later hit is higher up, so the topmost enabled canvas wins.
      if (c && c->isActiveAndEnabled()) root = c;
    }
  }
  return root;
}

void Canvas::UpdatePlacement() {
  if (!isRootCanvas()) return;
  RectTransform& rt = gameObject().rectTransform();
  const float scale = scaleFactor();
  const Vec2 target = targetSize();
  // With both anchors on one point, the size delta set below is the full size, whatever the
  // parent's size.
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetLocalRotation(Quat::Identity());
  if (Camera* cam = eventCamera()) {
    // Pixels per canvas unit over pixels per world unit: scale 2 at 100 pixels per unit gives
    // 0.02.
    const float worldPerCanvasUnit = scale / cam->pixelsPerUnit();
    rt.SetLocalScale({worldPerCanvasUnit, worldPerCanvasUnit, worldPerCanvasUnit});
    rt.SetPosition(cam->gameObject().rectTransform().position() + Vec3{0, 0, planeDistance});
  } else {
    rt.SetLocalScale({scale, scale, scale});
    rt.SetPosition({target.x / 2, target.y / 2, 0});
  }
  rt.SetSizeDelta(target / scale);
}

}  // namespace eng
