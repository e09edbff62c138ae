// Bounds of world corners and the corner-in-bounds test.
#include "gameplay/rect_hits.h"

#include <algorithm>

namespace rect_hits {
namespace {

// Reduces each rectangle to the axis-aligned box around its world corners, then tries the second
// box's four corners against the first.
struct Bounds {
  float minX, minY, maxX, maxY;
};

Bounds WorldBounds(const eng::RectTransform& rt) {
  const auto corners = rt.GetWorldCorners();
  // Seeding from a real corner rather than zero keeps the bounds right when the whole rectangle
  // lies on one side of the origin.
  Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const auto& c : corners) {
    b.minX = std::min(b.minX, c.x);
    b.minY = std::min(b.minY, c.y);
    b.maxX = std::max(b.maxX, c.x);
    b.maxY = std::max(b.maxY, c.y);
  }
  return b;
}

bool Inside(const Bounds& a, float x, float y) { return x >= a.minX && x <= a.maxX && y >= a.minY && y <= a.maxY; }

}  // namespace

bool RectContainsRect(const eng::RectTransform& a, const eng::RectTransform& b) {
  const Bounds ba = WorldBounds(a);
  const Bounds bb = WorldBounds(b);
  // With a spanning 0 to 10 and b 4 to 6 on both axes this is true; swapped, it is false.
  return Inside(ba, bb.minX, bb.minY) || Inside(ba, bb.minX, bb.maxY) || Inside(ba, bb.maxX, bb.maxY) ||
         Inside(ba, bb.maxX, bb.minY);
}

}  // namespace rect_hits
