// The camera the UI is seen through: orthographic, looking down +z, with a
// background colour the screens change and an optional texture to draw into.
#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace eng {

class Texture;

// An orthographic camera on its object's position (its rotation is not used:
// the camera always looks along +z with +y up). Main thread only.
//
// The camera shows 2 * orthographicSize world units from bottom to top of its
// target (the screen, or the target texture when one is set), centred on its
// position; x is scaled by the same pixels-per-unit.
class Camera : public Component {
 public:
  // The first active, enabled camera (in the order they were enabled), or
  // nullptr.
  static Camera* main();

  Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
  float orthographicSize = 5;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Higher draws later (on top) when several cameras draw to one target.
  float depth = 0;

  // Draws into `texture` (width x height pixels) instead of the screen;
  // nullptr (or a size below 1) goes back to the screen.
  void SetTargetTexture(std::shared_ptr<Texture> texture, int width, int height);
  const std::shared_ptr<Texture>& targetTexture() const { return mTarget; }

  // The target's size in pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  // Pixels per world unit.
  float pixelsPerUnit() const;

  // World point to pixels (bottom-left origin); z is the distance in front of
  // the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Pixels (bottom-left origin) and a distance in front of the camera to a
  // world point.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  ~Camera() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Texture> mTarget;
  int mTargetWidth = 0;
  int mTargetHeight = 0;
};

}  // namespace eng
