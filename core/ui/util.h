// Helpers the whole game shares: hit tests of UI rectangles in world space
// (grid items against nodes and the finger), the time text of the share
// images, and the checks of the account form.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace eng {
class RectTransform;
}

// Static functions only; they keep nothing between calls, so moving,
// scaled or rotated elements are tested where they are now. Main thread
// only (the rectangles live in the scene, and the checks share compiled
// patterns).
class Util {
 public:
  Util() = delete;

  // Minimum x, minimum y, maximum x, maximum y of the points (z ignored).
  // No points give zeros, with an error logged.
  static std::array<float, 4> GetRectMinMax(std::span<const eng::Vec3> points);
  // True when a corner of b's world bounds lies in a's world bounds, edges
  // included. Not symmetric: a wholly inside b without touching b's corners
  // is false, as is a cross of the two.
  static bool RectContainsRect(const eng::RectTransform& a, const eng::RectTransform& b);
  // True when a's world bounds hold all of b's.
  static bool RectContainsAnother(const eng::RectTransform& a, const eng::RectTransform& b);
  // `point` in the rectangle's own space, moved to world space and tested
  // against its world bounds, edges included. Logs the point and the bounds.
  static bool IsPointInRT(eng::Vec2 point, const eng::RectTransform& rect);

  // "hh:mm:ss:ff" of the seconds (whole days dropped, hundredths cut): 11
  // characters.
  static std::string GetFormattedTime(double seconds);

  // The login form's checks. Lengths count characters, not bytes; a trailing
  // line feed is never part of a valid text.
  // An address, alone or in angle brackets after a display name, with one
  // "@" and something on each side of it. The empty text is invalid.
  static bool IsValidEmail(std::string_view text);
  // 1 to 24 characters, no space; starts with an ASCII letter; then letters,
  // marks, digits and connectors of any script, "-" and "."; ends with an
  // ASCII letter, a digit, or "_" not right after "-" or ".".
  static bool IsValidUsername(std::string_view text);
  // One or more ASCII digits and nothing else.
  static bool IsValidNumberString(std::string_view text);
  // Holds somewhere a run of 3, 3 and 4 digits, the first three optionally
  // in parentheses, with optional single hyphens and spaces between.
  static bool IsValidPhoneNumber(std::string_view text);
};
