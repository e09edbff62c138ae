// A 2-D rectangle as position and size: a widget's own area, texture
// coordinates, layout cells. Plain value type; any thread.
#pragma once

#include "engine/base/math.h"

namespace eng {

// `x`, `y` is the minimum corner; width and height may be negative (then the
// minimum and maximum swap roles only in the accessors named so).
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  constexpr Vec2 position() const { return {x, y}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vec2 min() const { return {xMin(), yMin()}; }
  constexpr Vec2 max() const { return {xMax(), yMax()}; }
  constexpr float xMin() const { return width < 0 ? x + width : x; }
  constexpr float xMax() const { return width < 0 ? x : x + width; }
  constexpr float yMin() const { return height < 0 ? y + height : y; }
  constexpr float yMax() const { return height < 0 ? y : y + height; }
  // Edges included, so points on a shared border belong to both rectangles.
  constexpr bool Contains(Vec2 p) const { return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax(); }
  bool operator==(const Rect& o) const { return position() == o.position() && size() == o.size(); }
};

// A point of a box in reading order: rows top to bottom, columns left to
// right (text alignment, where layout groups put their children).
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// 0, 0.5 or 1 across (0 = left) for `anchor`.
constexpr float HorizontalFraction(TextAnchor anchor) { return static_cast<int>(anchor) % 3 * 0.5f; }
// 0, 0.5 or 1 down from the top (0 = top) for `anchor`.
constexpr float VerticalFractionFromTop(TextAnchor anchor) { return static_cast<int>(anchor) / 3 * 0.5f; }

}  // namespace eng
