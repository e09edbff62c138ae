// A short fading trail behind the opponent's finger on the battle screen:
// dots that sit where the finger was a moment ago, so its moves read as a
// glide across the grid rather than jumps.
#pragma once

#include <array>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"

// Follows `Marker`'s local position on the game clock and places `Dots`
// (siblings of the marker, nearest first) at where it was `DotSpacing`,
// 2 x `DotSpacing`, ... seconds ago. A dot that would lie on the marker is
// hidden, so a finger at rest shows no trail and its screen stops changing.
// Put it after the component that moves the marker, so it reads this
// frame's position. Main thread only.
class FingerTrail : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Marker;
  // Dots show only while this image is enabled (the marker is on screen).
  eng::Ref<eng::Image> MarkerImage;
  std::vector<eng::Ref<eng::GameObject>> Dots;
  float DotSpacing = 0.05f;
  // A dot closer than this to the marker is hidden (canvas units).
  float HideDistance = 6;

 protected:
  void Update() override;

 private:
  struct Sample {
    double time = 0;
    eng::Vec2 position{};
  };
  // Where the marker was at `time`, between the samples kept; the oldest
  // sample for anything older.
  eng::Vec2 PositionAt(double time) const;

  // The last frames' positions, newest at mHead; enough for a second at
  // 60 frames a second, which outlasts any trail worth drawing.
  std::array<Sample, 64> mHistory{};
  int mHead = -1;
  int mCount = 0;
};
