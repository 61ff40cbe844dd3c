/*
 * Builds transforms for column vectors: in a product the right-hand factor acts first, and the
 * translation sits in m[12] to m[14]. The simple builders overwrite a few entries of the identity
 * that a default Mat4 holds, while trs and view combine their results.
 */
#include "app/client/mat4.hpp"

#include <cmath>

namespace vx::client {

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::scale(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

// Expects a unit quaternion, since nothing here normalises it.
Mat4 Mat4::rotation(Quat q) {
  Mat4 r;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.at(0, 0) = 1 - 2 * (yy + zz);
  r.at(0, 1) = 2 * (xy - wz);
  r.at(0, 2) = 2 * (xz + wy);
  r.at(1, 0) = 2 * (xy + wz);
  r.at(1, 1) = 1 - 2 * (xx + zz);
  r.at(1, 2) = 2 * (yz - wx);
  r.at(2, 0) = 2 * (xz - wy);
  r.at(2, 1) = 2 * (yz + wx);
  r.at(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  // Scaling the columns of the rotation equals multiplying by a scale matrix on the right, without
  // the full products.
  Mat4 r = rotation(q);
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) *= s.x;
    r.at(row, 1) *= s.y;
    r.at(row, 2) *= s.z;
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::perspective(float fov_y_degrees, float aspect, float n, float f) {
  Mat4 r;
  const float t = 1.0f / std::tan(fov_y_degrees * kDegToRad / 2);
  // Clears the identity, whose 1 at (3, 3) would otherwise be added to w; w must be exactly -z for
  // the divide.
  r.m = {};
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  // Maps the near plane to -1 and the far plane to 1. With n = 1 and f = 3 the entries are -2 and
  // -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  r.at(3, 2) = -1;
  return r;
}

Mat4 Mat4::orthographic(float hw, float hh, float n, float f) {
  Mat4 r;
  r.at(0, 0) = 1 / hw;
  r.at(1, 1) = 1 / hh;
  r.at(2, 2) = -2 / (f - n);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
  // World to camera: inverse rotation and translation, then flip z, since the
  // world looks along +z and OpenGL along -z. The flip mirrors, so triangles
  // wound counter-clockwise seen from outside appear clockwise on screen.
  Mat4 inv_rot = Mat4::rotation(rotation.inverse());
  Mat4 flip = Mat4::scale({1, 1, -1});
  return flip * inv_rot * Mat4::translation(-position);
}

// Ignores the bottom row and does not divide by w, so it suits affine matrices but not a
// perspective one.
Vec3 Mat4::transform_point(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

}  // namespace vx::client
