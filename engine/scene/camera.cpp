// Camera registry and the world/screen mapping of an orthographic view.
#include "engine/scene/camera.h"

#include <algorithm>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/base/screen.h"

namespace eng {
namespace {
// Tracks the enabled cameras in one static list and maps points between world units and target
// pixels. OnEnable appends and OnDisable and the destructor erase, so no pointer outlives its
// camera. Both mappings go through pixelsPerUnit(), which reads the current target's height, so
// switching targets changes them at once.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera* Camera::main() {
  for (Camera* c : Enabled()) {
    if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() {
  // Keeps a camera from being listed twice; one that is disabled and enabled again moves to the
  // back of the order main() searches.
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

void Camera::SetTargetTexture(std::shared_ptr<Texture> texture, int width, int height) {
  if (!texture || width < 1 || height < 1) {
    mTarget.reset();
    mTargetWidth = mTargetHeight = 0;
    return;
  }
  mTarget = std::move(texture);
  mTargetWidth = width;
  mTargetHeight = height;
}

int Camera::pixelWidth() const { return mTarget ? mTargetWidth : Screen::width(); }
int Camera::pixelHeight() const { return mTarget ? mTargetHeight : Screen::height(); }

float Camera::pixelsPerUnit() const {
  // The floor keeps the division below away from zero and negative sizes. With a height of 1080
  // and size 5 the result is 1080 / 10 = 108.
  const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return static_cast<float>(pixelHeight()) / (2 * size);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 rel = world - gameObject().rectTransform().position();
  const float ppu = pixelsPerUnit();
  return {pixelWidth() * 0.5f + rel.x * ppu, pixelHeight() * 0.5f + rel.y * ppu, rel.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const float ppu = pixelsPerUnit();
  const Vec3 rel{(screen.x - pixelWidth() * 0.5f) / ppu, (screen.y - pixelHeight() * 0.5f) / ppu, screen.z};
  return gameObject().rectTransform().position() + rel;
}

}  // namespace eng
