// Rectangle hit tests, the share-image time text and the account-form checks.
#include "core/ui/util.h"

#include <algorithm>
#include <charconv>

#include "core/time/time_text.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/scene/rect_transform.h"
#include "engine/base/regex.h"

namespace {

using Bounds = std::array<float, 4>;
// Indices into Bounds, in the order GetRectMinMax returns its values.
enum { kMinX, kMinY, kMaxX, kMaxY };

constexpr std::string_view kFormattedTimePattern = "hh\\:mm\\:ss\\:ff";

// "\w" of the user-name rule, spelt out: a letter, combining mark, decimal
// digit or connector of any script. PCRE2's own Unicode "\w" also takes
// other numbers such as superscripts, which a name must not hold.
constexpr std::string_view kUsernamePattern =
    "^(?=[a-zA-Z])[-\\p{L}\\p{M}\\p{Nd}\\p{Pc}.]{0,23}([a-zA-Z\\p{Nd}]|(?<![-.])_)$";
constexpr std::string_view kDigitsPattern = "^[0-9]+$";
// Three, three and four digits, with optional brackets around the first group and optional hyphens
// and spaces between groups.
constexpr std::string_view kPhonePattern = "\\(?\\d{3}\\)?-? *\\d{3}-? *-?\\d{4}";

// The box is aligned to the world axes, so a turned rectangle gets a larger one: a 100 x 100
// square at 45 degrees yields a box about 141 wide. The hit tests below work on this box, not on
// the turned shape.
Bounds WorldBounds(const eng::RectTransform& rect) {
  const std::array<eng::Vec3, 4> corners = rect.GetWorldCorners();
  return Util::GetRectMinMax(corners);
}

// Edges count as inside.
bool Inside(const Bounds& box, float x, float y) {
  return box[kMinX] <= x && box[kMinY] <= y && box[kMaxX] >= x && box[kMaxY] >= y;
}

// Bytes of the Unicode white space that begins (or ends) `text`, or 0.
size_t LeadingSpace(std::string_view text) {
  if (text.empty()) return 0;
  // Plain char may be signed, and then a byte such as 0xC2 would compare as negative.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(0);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (text.size() >= 2 && c == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
  if (text.size() < 3) return 0;
  const unsigned b1 = byte(1), b2 = byte(2);
  if (c == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;                                      // U+1680
  // U+2000 to U+200A, U+2028, U+2029 and U+202F; the zero-width space U+200B is not among them.
  if (c == 0xE2 && b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) return 3;
  if (c == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;                                      // U+205F
  if (c == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;                                      // U+3000
  return 0;
}

// Tries tails of one, two and three bytes, the lengths LeadingSpace can report. A letter encoded
// as C3 A0 is kept although it ends in the same byte as a no-break space, because neither A0 nor
// C3 A0 is a whole space.
size_t TrailingSpace(std::string_view text) {
  for (size_t length : {1, 2, 3}) {
    if (text.size() < length) break;
    const std::string_view tail = text.substr(text.size() - length);
    // Only a whole sequence counts: a trailing continuation byte alone is no space.
    if (LeadingSpace(tail) == length) return length;
  }
  return 0;
}

// Returns a view into the caller's text, which must outlive it. Text made up of white space alone
// becomes empty.
std::string_view Trim(std::string_view text) {
  while (size_t n = LeadingSpace(text)) text.remove_prefix(n);
  while (size_t n = TrailingSpace(text)) text.remove_suffix(n);
  return text;
}

// The shortest text that reads back as the same float: "100", "49.29".
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  // std::to_chars writes no terminating null, so the string is built from the range it reports.
  return std::string(buffer, result.ptr);
}

std::string VectorText(eng::Vec2 v) { return "(" + eng::FormatFixed(v.x, 1) + ", " + eng::FormatFixed(v.y, 1) + ")"; }

std::string VectorText(eng::Vec3 v) {
  return "(" + eng::FormatFixed(v.x, 1) + ", " + eng::FormatFixed(v.y, 1) + ", " + eng::FormatFixed(v.z, 1) + ")";
}

}  // namespace

// Starts from the first point and widens the box with the others, ignoring z: (3, 1) and (-2, 5)
// give {-2, 1, 3, 5}. No points gives a logged error and four zeros.
std::array<float, 4> Util::GetRectMinMax(std::span<const eng::Vec3> points) {
  if (points.empty()) {
    eng::Log::Error("[Util] GetRectMinMax needs at least one point");
    return {0, 0, 0, 0};
  }
  Bounds box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const eng::Vec3& p : points.subspan(1)) {
    box[kMinX] = std::min(box[kMinX], p.x);
    box[kMinY] = std::min(box[kMinY], p.y);
    box[kMaxX] = std::max(box[kMaxX], p.x);
    box[kMaxY] = std::max(box[kMaxY], p.y);
  }
  return box;
}

// One corner of b's box inside a's is enough. With a from 0 to 10 and b from 8 to 20 on both axes,
// corner (8, 8) makes this true, while RectContainsAnother returns false because 10 < 20.
bool Util::RectContainsRect(const eng::RectTransform& a, const eng::RectTransform& b) {
  const Bounds boxA = WorldBounds(a);
  const Bounds boxB = WorldBounds(b);
  return Inside(boxA, boxB[kMinX], boxB[kMinY]) || Inside(boxA, boxB[kMinX], boxB[kMaxY]) ||
         Inside(boxA, boxB[kMaxX], boxB[kMaxY]) || Inside(boxA, boxB[kMaxX], boxB[kMinY]);
}

bool Util::RectContainsAnother(const eng::RectTransform& a, const eng::RectTransform& b) {
  const Bounds boxA = WorldBounds(a);
  const Bounds boxB = WorldBounds(b);
  return boxA[kMinX] <= boxB[kMinX] && boxA[kMinY] <= boxB[kMinY] && boxA[kMaxX] >= boxB[kMaxX] &&
         boxA[kMaxY] >= boxB[kMaxY];
}

// The point is in the rectangle's local space; it is taken to world space first because the box is
// in world units.
bool Util::IsPointInRT(eng::Vec2 point, const eng::RectTransform& rect) {
  const eng::Vec3 world = rect.TransformPoint(eng::Vec3(point, 0));
  const Bounds box = WorldBounds(rect);
  eng::Log::Info("pt: " + VectorText(point) + ", wpt: " + VectorText(world) + ", rect: min[ " +
                 FloatText(box[kMinX]) + ", " + FloatText(box[kMinY]) + " ], max [ " + FloatText(box[kMaxX]) + ", " +
                 FloatText(box[kMaxY]) + " ]");
  return Inside(box, world.x, world.y);
}

std::string Util::GetFormattedTime(double seconds) { return TimeText::FormatDuration(seconds, kFormattedTimePattern); }

// Narrows the text down to the bare address in steps: outer space, a quoted display name, then
// angle brackets. For "Ann" <a@b>, with the quotes, rest becomes <a@b> and address a@b. Only the
// shape is checked, so a host without a dot passes.
bool Util::IsValidEmail(std::string_view text) {
  std::string_view rest = Trim(text);
  if (rest.empty()) return false;

  if (rest.find('"') != std::string_view::npos) {
    const size_t lastQuote = rest.rfind('"');
    // Quotes are accepted only as a leading pair; lastQuote at 0 means the opening quote was never
    // closed.
    if (rest.front() != '"' || rest.size() <= 1 || lastQuote == 0) return false;
    rest = Trim(rest.substr(lastQuote + 1));  // the quoted display name is ignored
  }

  std::string_view address = rest;
  if (const size_t open = rest.find('<'); open != std::string_view::npos) {
    if (open == rest.size() - 1) return false;
    const size_t close = rest.find('>', open + 1);
    if (close == std::string_view::npos) return false;
    address = Trim(rest.substr(open + 1, close - open - 1));
  }

  const size_t at = address.find('@');
  // Exactly one @ is allowed, and not in first place.
  if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos) return false;
  return !Trim(address.substr(0, at)).empty() && !Trim(address.substr(at + 1)).empty();
}

// Accepts 1 to 24 characters: an ASCII letter first, and at the end an ASCII letter, a decimal
// digit or an underscore that does not follow a hyphen or dot. So "a_" passes and "a._" fails.
bool Util::IsValidUsername(std::string_view text) {
  if (text.find(' ') != std::string_view::npos) return false;
  static const eng::Regex pattern(kUsernamePattern, eng::RegexOption::EndAnchored);
  return pattern.IsMatch(text);
}

bool Util::IsValidNumberString(std::string_view text) {
  // In PCRE2 a bare $ also matches before a final newline; EndAnchored holds the match to the very
  // end, so digits followed by a newline fail. Empty text fails too.
  static const eng::Regex pattern(kDigitsPattern, eng::RegexOption::EndAnchored);
  return pattern.IsMatch(text);
}

bool Util::IsValidPhoneNumber(std::string_view text) {
  static const eng::Regex pattern(kPhonePattern);
  return pattern.IsMatch(text);
}
