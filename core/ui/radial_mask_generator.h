// Soft round masks for pictures: draws a circular fall-off the size of each
// listed image, keeps it in the cache folder and shows it on the image.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/scene/ref.h"

// Main thread only. The file of each mask is "mask_" + the image's object
// name + ".png" in DataFolder::TemporaryCachePath(); a file that cannot be
// written is logged and the image still gets its mask.
class RadialMaskGenerator : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Image>> MaskHolder;
  float maskThreshold = 2;
  bool triggerOnStart = false;

  // Builds one mask per listed image, in list order; images that are gone
  // or have no area are skipped with a warning.
  void GenerateTexture();

  // The mask's value at pixel (x, y) of a width x height mask, before clamping.
  static float MaskValue(int x, int y, int width, int height, float threshold);

 protected:
  void Awake() override;
};
