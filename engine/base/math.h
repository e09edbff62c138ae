// The math every part of the game leans on: vectors, colours, rotations,
// 4x4 transforms and the small scalar helpers (clamp, lerp, ...) for moves and fades.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Squared distance under which two vectors or colours count as equal; a
// position recomputed along another path must still match the original.
inline constexpr float kEqualitySqrEpsilon = 1e-10f;
// Below this length a vector has no usable direction and normalizes to zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;

// A 2-D vector (positions on the UI plane, sizes, ranges). Plain value type;
// any thread.
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Dividing by 0 gives infinities, as with plain floats.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr Vec2& operator*=(float s) { return *this = *this * s; }
  constexpr Vec2& operator/=(float s) { return *this = *this / s; }
  // Approximate: true when the squared distance is below kEqualitySqrEpsilon.
  constexpr bool operator==(Vec2 o) const { return (*this - o).sqrMagnitude() < kEqualitySqrEpsilon; }

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const;
  // Unit vector of the same direction; (0, 0) when shorter than kNormalizeEpsilon.
  Vec2 normalized() const;

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
};

// A 3-D vector (transform positions, scales, Euler angles). Plain value type;
// any thread.
struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Lifts a UI-plane point; explicit so a dropped z is always visible.
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vec2 xy() const { return {x, y}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr Vec3& operator/=(float s) { return *this = *this / s; }
  // Approximate: true when the squared distance is below kEqualitySqrEpsilon.
  constexpr bool operator==(Vec3 o) const { return (*this - o).sqrMagnitude() < kEqualitySqrEpsilon; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const;
  // Unit vector of the same direction; (0, 0, 0) when shorter than kNormalizeEpsilon.
  Vec3 normalized() const;

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Component-wise product (applying a scale).
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
};

// A 4-D vector (homogeneous points, packed parameters). Plain value type; any thread.
struct Vec4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vec4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  constexpr Vec4& operator+=(Vec4 o) { return *this = *this + o; }
  constexpr Vec4& operator-=(Vec4 o) { return *this = *this - o; }
  constexpr Vec4& operator*=(float s) { return *this = *this * s; }
  constexpr Vec4& operator/=(float s) { return *this = *this / s; }
  // Approximate: true when the squared distance is below kEqualitySqrEpsilon.
  constexpr bool operator==(Vec4 o) const { return (*this - o).sqrMagnitude() < kEqualitySqrEpsilon; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const;
  // Unit vector of the same direction; all zero when shorter than kNormalizeEpsilon.
  Vec4 normalized() const;

  static constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vec4 a, Vec4 b) { return (a - b).magnitude(); }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr Vec4 operator*(float s, Vec4 v) { return v * s; }

// A colour in 8 bits per channel, as image files and hex strings carry it.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  constexpr bool operator==(const Color32&) const = default;
};

// An RGBA colour with float channels, nominally 0..1 (values outside are kept;
// conversions to bytes clamp). Plain value type; any thread.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  constexpr Color() = default;
  // Opaque unless an alpha is given.
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel / 255.
  constexpr explicit Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Channel-wise product (tinting).
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  // Approximate: true when the squared distance of the four channels is below
  // kEqualitySqrEpsilon, so a colour that went through a fade still matches.
  constexpr bool operator==(Color o) const {
    Color d = *this - o;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kEqualitySqrEpsilon;
  }

  // Each channel times 255, rounded to nearest and clamped to 0..255.
  Color32 ToColor32() const;
  // "RRGGBBAA": eight upper-case hex digits of ToColor32() (blue gives "0000FFFF").
  std::string ToHexRGBA() const;
  // Parses "#RRGGBBAA" or "#RRGGBB" (alpha 1), hex digits in either case.
  // Returns nullopt for anything else (no '#', other lengths, non-hex digits).
  static std::optional<Color> FromHex(std::string_view text);
};

// A rotation as a unit quaternion (x, y, z, w). Plain value type; any thread.
// Products compose right to left: (a * b) * v rotates v by b, then by a.
struct Quat {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {}; }
  // Rotation by `degrees` about `axis` (need not be unit length); identity for
  // a zero axis.
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Rotation from Euler angles in degrees, applied about z first, then x, then
  // y (the matrix Ry * Rx * Rz).
  static Quat Euler(float x, float y, float z);
  static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

  // Euler angles in degrees, each in [0, 360), such that Euler(result) gives
  // the same rotation. At x = +-90 degrees z is reported as 0.
  Vec3 eulerAngles() const;
  // The opposite rotation; the identity for a zero quaternion.
  Quat inverse() const;
  // Same rotation at unit length; the identity for a zero quaternion.
  Quat normalized() const;

  // Approximate: the same rotation (q and -q both count) within about 1e-5.
  bool operator==(Quat o) const;
};

Quat operator*(Quat a, Quat b);
// `v` rotated by `q`.
Vec3 operator*(Quat q, Vec3 v);

// A 4x4 matrix acting on column vectors (p' = M * p), stored as m[row][col].
// Plain value type; any thread. Default-constructed as the identity.
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Mat4 Identity() { return {}; }
  static Mat4 Zero();
  // Scales, then rotates, then translates: what a transform does to its
  // children's local points.
  static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

  float operator()(int row, int col) const { return m[row][col]; }
  float& operator()(int row, int col) { return m[row][col]; }

  // The point transformed, divided by the resulting w (w is 1 for affine
  // matrices, so TRS chains give the plain affine result).
  Vec3 MultiplyPoint(Vec3 p) const;
  // Direction transformed by the 3x3 part only (no translation).
  Vec3 MultiplyVector(Vec3 v) const;

  // The inverse matrix; nullopt when the matrix is singular (for a TRS, when a
  // scale component is 0).
  std::optional<Mat4> inverse() const;

  // Element-wise within 1e-5.
  bool operator==(const Mat4& o) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

// Scalar helpers for moves and fades. All pure; any thread.
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec4 Lerp(Vec4 a, Vec4 b, float t);
Color Lerp(Color a, Color b, float t);
// a + (b - a) * t for any t (overshoot curves go past the ends).
float LerpUnclamped(float a, float b, float t);
Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t);
Color LerpUnclamped(Color a, Color b, float t);

// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// `current` moved toward `target` by at most `maxDelta`, never past it. A
// negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
// True when a and b differ by less than a millionth of the larger magnitude;
// near zero that leaves only (almost) exact equality.
bool Approximately(float a, float b);
// `t` wrapped into [0, length); 0 when length is 0 or less.
float Repeat(float t, float length);
// `t` bounced back and forth between 0 and length; 0 when length is 0 or less.
float PingPong(float t, float length);
// Smooth Hermite ease from `from` to `to` by t clamped to [0, 1].
float SmoothStep(float from, float to, float t);

}  // namespace eng
