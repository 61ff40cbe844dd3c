#pragma once
// Small vector, quaternion and colour types shared by the engine and the game.
// Coordinates: x right, y up, z forward. A rotation of +θ about y turns the
// forward axis (0, 0, 1) toward +x, so heading 90 faces +x.

#include <cmath>
#include <cstring>

namespace vx {

// Whether two values hold the same bits. Unlike a float compare, -0 and 0
// differ and a NaN matches a copy of itself: what caches of derived values
// need to tell a value written again unchanged from a real change.
template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  float length() const { return std::sqrt(x * x + y * y); }
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  float sqr_length() const { return x * x + y * y + z * z; }
  // A vector of length 0.00001 or less normalises to zero.
  Vec3 normalized() const {
    float len = length();
    if (len > 1e-5f) return {x / len, y / len, z / len};
    return {};
  }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// How far a box with these axes and half extents reaches from its centre
// along each world axis: half the size of the box that bounds it.
inline Vec3 box_reach(const Vec3 (&axes)[3], Vec3 half) {
  const float h[3] = {half.x, half.y, half.z};
  Vec3 reach{};
  for (int i = 0; i < 3; ++i)
    reach += Vec3{std::fabs(axes[i].x), std::fabs(axes[i].y), std::fabs(axes[i].z)} * h[i];
  return reach;
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat identity() { return {}; }
  static Quat axis_angle(Vec3 axis, float degrees);
  // Rotation about z, then x, then y (degrees), the usual order for
  // characters that yaw about the vertical axis.
  static Quat euler(float x_deg, float y_deg, float z_deg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  // euler(0, degrees, 0), bit for bit.
  static Quat yaw(float degrees);
  // A rotation whose forward axis points along `forward` with the world up
  // kept as far as possible.
  static Quat look_rotation(Vec3 forward, Vec3 up = {0, 1, 0});

  // Euler angles in degrees, each in [0, 360).
  Vec3 euler_angles() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  // Inline: every turn an object is given is normalised on the way in.
  Quat normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len == 0) return identity();
    return {x / len, y / len, z / len, w / len};
  }

  // Inline: transforms use them many times a step, and a call costs as
  // much as the sums. Contraction is off, so they round alike everywhere.
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
  }
  friend bool operator==(Quat a, Quat b) = default;
};

// Spherical interpolation from a to b along the shorter arc; t is clamped
// to 0..1.
Quat slerp(Quat a, Quat b, float t);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
};

// Wraps an angle in degrees into [0, 360).
float wrap_degrees(float degrees);
// Hermite smoothstep between from and to by t in [0, 1].
float smoothstep(float from, float to, float t);
float clamp01(float v);

}  // namespace vx
