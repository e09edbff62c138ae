// The round masks.
#include "core/ui/radial_mask_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/data_folder.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/render/texture.h"

// Computes a round grey fall-off for each listed image and installs it as the image's sprite.
// Awake runs GenerateTexture only when triggerOnStart is set; otherwise a caller has to. Each
// pixel comes from MaskValue, clamped to 0..1 and scaled to a byte. The size is read at the time
// of the call, so an image resized later keeps its old mask until the next one.
void RadialMaskGenerator::Awake() {
  if (triggerOnStart) GenerateTexture();
}

// Distance is divided by the width alone, so the mask stays circular in an oblong image. With
// width 100 and threshold 2 the centre gives 1, 25 pixels out 0.5, and 50 pixels out 0; farther
// out it goes negative. A higher threshold widens the solid middle. The width must not be 0.
float RadialMaskGenerator::MaskValue(int x, int y, int width, int height, float threshold) {
  const float dx = static_cast<float>(x) - static_cast<float>(width) / 2.0f;
  const float dy = static_cast<float>(y) - static_cast<float>(height) / 2.0f;
  const float d = std::sqrt(dx * dx + dy * dy);
  return threshold * (0.5f - d / static_cast<float>(width));
}

void RadialMaskGenerator::GenerateTexture() {
  for (const eng::Ref<eng::Image>& ref : MaskHolder) {
    eng::Image* image = ref.get();
    if (image == nullptr) {
      eng::Log::Warning("[RadialMaskGenerator] An image in the list is gone; skipped");
      continue;
    }
    const eng::Rect area = image->rectTransform().rect();
    const int w = static_cast<int>(area.width);
    const int h = static_cast<int>(area.height);
    const std::string name = image->gameObject().name();
    if (w <= 0 || h <= 0) {
      eng::Log::Warning("[RadialMaskGenerator] " + name + " has no area for a mask; skipped");
      continue;
    }
    std::shared_ptr<eng::Texture> texture = eng::Texture::Create(w, h);
    if (!texture) continue;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float v = std::clamp(MaskValue(x, y, w, h, maskThreshold), 0.0f, 1.0f);
        // Rounded, not cut off: 0.5 becomes 128.
        const auto byte = static_cast<std::uint8_t>(std::lround(v * 255.0f));
        // The texture's rows run top to bottom; the mask's y counts from the bottom.
        texture->SetPixel(x, h - 1 - y, eng::Rgba8{byte, byte, byte, byte});
      }
    }
    const std::string path = eng::DataFolder::TemporaryCachePath() + "/mask_" + name + ".png";
    std::string error;
    if (!texture->SavePng(path, &error)) {
      eng::Log::Error("[RadialMaskGenerator] Cannot write " + path + ": " + error);
    }
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->name = "mask_" + name;
    sprite->texture = texture;
    sprite->rect = eng::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    image->sprite = sprite;
  }
}
