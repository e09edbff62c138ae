// Bodies of the math types: lengths, colour conversions, quaternion and matrix
// algebra, and the scalar helpers behind every fade and move.
#include "engine/base/math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace eng {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// The test is written so that a NaN length fails it too and yields the zero vector.
template <typename V>
V NormalizedOrZero(V v) {
  float length = v.magnitude();
  return length > kNormalizeEpsilon ? v / length : V{};
}

template <typename V>
V MoveTowardsVector(V current, V target, float maxDistanceDelta) {
  V delta = target - current;
  float distance = delta.magnitude();
  // The zero check matters when maxDistanceDelta is negative: the second test is then false, and
  // the step below would divide by 0. Otherwise, going from (0, 0) to (3, 4) by 1 has distance 5
  // and gives (0.6, 0.8).
  if (distance == 0 || distance <= maxDistanceDelta) return target;
  return current + delta * (maxDistanceDelta / distance);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Halves round up: 0.5 gives 127.5 and so 128.
std::uint8_t ChannelToByte(float channel) {
  if (!(channel > 0)) return 0;  // also catches NaN, which has no byte value
  if (channel >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 after the addition. A tiny
// negative angle plus 360 can round to exactly 360, which the last line turns into 0 to keep the
// range half open.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

float Vec2::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vec2 Vec2::normalized() const { return NormalizedOrZero(*this); }
float Vec3::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vec3 Vec3::normalized() const { return NormalizedOrZero(*this); }
float Vec4::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vec4 Vec4::normalized() const { return NormalizedOrZero(*this); }

Color32 Color::ToColor32() const {
  return {ChannelToByte(r), ChannelToByte(g), ChannelToByte(b), ChannelToByte(a)};
}

std::string Color::ToHexRGBA() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  Color32 c = ToColor32();
  std::string out;
  out.reserve(8);
  for (std::uint8_t byte : {c.r, c.g, c.b, c.a}) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0xF]);
  }
  return out;
}

std::optional<Color> Color::FromHex(std::string_view text) {
  // The length is tested first, so an empty text is never indexed. Both accepted lengths are odd,
  // which leaves whole digit pairs after the '#' and keeps i + 1 in range below.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Alpha starts at 255 and stays so when only three pairs follow: "#FF8000" fills 255, 128, 0.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 1, n = 0; i < text.size(); i += 2, ++n) {
    int high = HexDigit(text[i]);
    int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[n] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Color(Color32{bytes[0], bytes[1], bytes[2], bytes[3]});
}

// A quaternion carries half the angle: 90 degrees about z gives roughly (0, 0, 0.7071, 0.7071).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 unit = axis.normalized();
  // normalized() returns exact zeros for an axis too short to have a direction, so comparing with
  // 0 is enough. Going on would give a quaternion with only w set, which is not unit length in
  // general.
  if (unit.sqrMagnitude() == 0) return Identity();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quat Quat::Euler(float x, float y, float z) {
  // z is applied first, so it sits rightmost in the product.
  return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Vec3 Quat::eulerAngles() const {
  // The matrix entries below are right only for a unit quaternion.
  Quat q = normalized();
  // Entries of the rotation matrix Ry * Rx * Rz that isolate each angle.
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // Here m12 is -sin(x). Rounding can push it slightly past 1 in size, where asin would return
  // NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  // Away from the poles, m02 and m22 are sin(y) and cos(y) times cos(x), and m10 and m11 are the
  // same for z. asin keeps cos(x) from being negative, so atan2 can ignore that factor. Within
  // about 0.26 degrees of straight up or down it nears 0 and the ratios lose their meaning.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Looking straight up or down, y and z turn about the same axis: give it all to y.
    y = std::atan2(-m20, m00);
    // With z at 0 the first matrix column is (cos y, 0, -sin y), which is what the atan2 above
    // reads.
    z = 0;
  }
  return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

// Dividing the conjugate by the squared length makes this a true inverse for quaternions of other
// lengths too: (0, 0, 0, 2) gives w = 0.5.
Quat Quat::inverse() const {
  float norm = x * x + y * y + z * z + w * w;
  if (norm == 0) return Identity();
  return {-x / norm, -y / norm, -z / norm, w / norm};
}

Quat Quat::normalized() const {
  float length = std::sqrt(x * x + y * y + z * z + w * w);
  if (length == 0) return Identity();
  return {x / length, y / length, z / length, w / length};
}

bool Quat::operator==(Quat o) const {
  Quat a = normalized();
  Quat b = o.normalized();
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // The dot product of two unit quaternions is the cosine of half the angle between the rotations.
  // Its sign is dropped because q and -q turn a vector the same way.
  return std::fabs(dot) > 1.0f - 1e-6f;
}

// The order of the factors matters. The result is not normalized, so lengths multiply and rounding
// drift can build up over a long chain.
Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expects a unit q: the added terms grow with the square of its length while v itself does not, so
// other lengths distort the result.
Vec3 operator*(Quat q, Vec3 v) {
  // v + 2w(u x v) + 2u x (u x v): the sandwich q v q* without building q*.
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vec3::Cross(u, t);
}

// A new Mat4 is the identity, so each element has to be cleared.
Mat4 Mat4::Zero() {
  Mat4 out;
  for (auto& row : out.m) std::fill(std::begin(row), std::end(row), 0.0f);
  return out;
}

Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
  // Normalizing first keeps a rotation that is not unit length from adding a scale of its own.
  Quat q = rotation.normalized();
  float r[3][3] = {
      {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y - q.w * q.z), 2 * (q.x * q.z + q.w * q.y)},
      {2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z - q.w * q.x)},
      {2 * (q.x * q.z - q.w * q.y), 2 * (q.y * q.z + q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y)},
  };
  const float s[3] = {scale.x, scale.y, scale.z};
  const float p[3] = {position.x, position.y, position.z};
  Mat4 out;
  for (int row = 0; row < 3; ++row) {
    // Scaling column by column gives rotation times scale, so the scale acts along the local axes
    // before the turn. The bottom row keeps the identity's 0, 0, 0, 1.
    for (int col = 0; col < 3; ++col) out.m[row][col] = r[row][col] * s[col];
    out.m[row][3] = p[row];
  }
  return out;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  float out[4];
  for (int row = 0; row < 4; ++row) {
    out[row] = m[row][0] * p.x + m[row][1] * p.y + m[row][2] * p.z + m[row][3];
  }
  float w = out[3];
  // A w of 1 needs no division, and a w of 0 has no finite point, so its coordinates come back
  // undivided.
  if (w == 1.0f || w == 0.0f) return {out[0], out[1], out[2]};
  return {out[0] / w, out[1] / w, out[2] / w};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

std::optional<Mat4> Mat4::inverse() const {
  // Cofactors from 2x2 minors of the top and bottom row pairs, in double so a
  // deep UI chain keeps its precision.
  auto a = [this](int r, int c) { return static_cast<double>(m[r][c]); };
  // s0 to s5 come from rows 0 and 1, c0 to c5 from rows 2 and 3, both over the column pairs 01,
  // 02, 03, 12, 13, 23. The determinant multiplies each pair by the one holding the other two
  // columns, hence s0 with c5.
  double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // The limit is the smallest normal float, so small scales still invert: a uniform 1e-10 has
  // determinant 1e-30 and passes, while 1e-13 has 1e-39 and gives nullopt. NaN and infinity are
  // caught by the first test.
  if (!std::isfinite(det) || std::fabs(det) < std::numeric_limits<float>::min()) return std::nullopt;
  // The cofactors are already transposed here, so dividing by det gives the inverse without
  // another swap.
  double b[4][4] = {
      {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
       a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
      {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
       -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
      {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
       a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
      {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
       -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0},
  };
  Mat4 out;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) out.m[row][col] = static_cast<float>(b[row][col] / det);
  }
  return out;
}

bool Mat4::operator==(const Mat4& o) const {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Written as a negated <= so that a NaN element makes the matrices unequal. The tolerance is
      // absolute: near 1000, neighbouring floats are already about 6e-5 apart, so such elements
      // must match exactly.
      if (!(std::fabs(m[row][col] - o.m[row][col]) <= 1e-5f)) return false;
    }
  }
  return true;
}

// On a column vector the product applies b first, then a, so a parent's matrix goes on the left of
// its child's.
Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 out = Mat4::Zero();
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[row][k] * b.m[k][col];
      out.m[row][col] = sum;
    }
  }
  return out;
}

// Expects min <= max; if they are swapped, the test against min wins for values below both. NaN
// fails both comparisons and is returned as is.
float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec4 Lerp(Vec4 a, Vec4 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// At t = 1 this is a + (b - a), which rounding can leave slightly off b.
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  float delta = target - current;
  // Returning target itself makes repeated calls land exactly: from 2 to 10 by 3 goes 5, 8, 10. A
  // negative maxDelta never passes this test.
  if (std::fabs(delta) <= maxDelta) return target;
  return current + (delta < 0 ? -maxDelta : maxDelta);
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
  return MoveTowardsVector(current, target, maxDistanceDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  return MoveTowardsVector(current, target, maxDistanceDelta);
}

bool Approximately(float a, float b) {
  // The small floor keeps the tolerance above 0, without which the strict comparison would call 0
  // and 0 different.
  float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                             std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(b - a) < tolerance;
}

float Repeat(float t, float length) {
  if (!(length > 0)) return 0;
  // floor rounds down for negative t as well, so Repeat(-1, 3) is -1 + 3 = 2.
  float wrapped = t - std::floor(t / length) * length;
  // Rounding can land a hair below 0 or exactly on length; both mean the start.
  return (wrapped < 0 || wrapped >= length) ? 0.0f : wrapped;
}

float PingPong(float t, float length) {
  if (!(length > 0)) return 0;
  // One full cycle is twice the length. With length 3, t = 4 gives 3 - |4 - 3| = 2 on the way
  // back, and t = 7 wraps to 1 and gives 1.
  return length - std::fabs(Repeat(t, length * 2) - length);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // This curve is flat at both ends, so a move starts and stops gently: 0.25 becomes 0.0625 * 2.5
  // = 0.15625.
  t = t * t * (3 - 2 * t);
  // Weighting both ends, unlike LerpUnclamped, returns exactly `from` at 0 and `to` at 1 for
  // finite ends.
  return to * t + from * (1 - t);
}

}  // namespace eng
