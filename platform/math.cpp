#include "platform/math.hpp"

#include <algorithm>
#include <cmath>

#include "platform/portable_math.hpp"

namespace vx {

Quat Quat::axis_angle(Vec3 axis, float degrees) {
  Vec3 n = axis.normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s, c;
  portable::sin_cos(half, &s, &c);
  return {n.x * s, n.y * s, n.z * s, c};
}

namespace {

// A turn about a unit axis given as 1 in one component: the same bits as
// axis_angle, whose normalising leaves such an axis as it is, and a zero
// angle is the identity (sin 0 and cos 0 are exact), without a sine and a
// cosine. Most rotations made in play turn about one axis only.
Quat about_unit_axis(Vec3 axis, float degrees) {
  if (degrees == 0 && !std::signbit(degrees)) return Quat::identity();
  float half = degrees * kDegToRad * 0.5f;
  float s, c;
  portable::sin_cos(half, &s, &c);
  return {axis.x * s, axis.y * s, axis.z * s, c};
}

}  // namespace

Quat Quat::euler(float x_deg, float y_deg, float z_deg) {
  Quat qx = about_unit_axis({1, 0, 0}, x_deg);
  Quat qy = about_unit_axis({0, 1, 0}, y_deg);
  Quat qz = about_unit_axis({0, 0, 1}, z_deg);
  return qy * qx * qz;
}

Quat Quat::yaw(float degrees) {
  // The turn about y times two identities. While its sine and cosine are
  // finite and not zero, each product by an identity leaves (+0, s, +0, c):
  // every term it adds is a zero, and a zero added to a number that is not
  // one changes nothing, while the x and z terms sum zeros to +0. So the
  // products are skipped; a zero or a number that is not finite takes them.
  const float half = degrees * kDegToRad * 0.5f;
  float s, c;
  portable::sin_cos(half, &s, &c);
  if (s != 0 && c != 0 && std::isfinite(s) && std::isfinite(c)) return {0, s, 0, c};
  return euler(0, degrees, 0);
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqr_length() == 0) return identity();
  // Yaw and pitch of the forward axis; roll stays zero.
  float yaw = portable::atan2(f.x, f.z) * kRadToDeg;
  float pitch = -portable::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadToDeg;
  (void)up;
  return euler(pitch, yaw, 0);
}

Vec3 Quat::euler_angles() const {
  // Matrix entries of the rotation, for the z-x-y order of euler().
  float m12 = 2 * (y * z - w * x);
  float m02 = 2 * (x * z + w * y);
  float m22 = 1 - 2 * (x * x + y * y);
  float m10 = 2 * (x * y + w * z);
  float m11 = 1 - 2 * (x * x + z * z);
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ax = portable::asin(sx);
  float ay, az;
  if (std::fabs(sx) < 0.9999f) {
    ay = portable::atan2(m02, m22);
    az = portable::atan2(m10, m11);
  } else {
    // Gimbal lock: put all of the remaining turn into y.
    float m00 = 1 - 2 * (y * y + z * z);
    float m20 = 2 * (x * z - w * y);
    ay = portable::atan2(-m20, m00);
    az = 0;
  }
  return {wrap_degrees(ax * kRadToDeg), wrap_degrees(ay * kRadToDeg), wrap_degrees(az * kRadToDeg)};
}

Quat slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation: take the one on a's side of the sphere.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa = 1 - t;
  float wb = t;
  // Nearly equal rotations: the linear blend is exact enough and avoids
  // dividing by a vanishing sine.
  if (d < 0.9995f) {
    float theta = portable::acos(d);
    float s = portable::sin(theta);
    wa = portable::sin((1 - t) * theta) / s;
    wb = portable::sin(t * theta) / s;
  }
  Quat r{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  return r.normalized();
}

float wrap_degrees(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

}  // namespace vx
