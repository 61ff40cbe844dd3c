#pragma once
// A 4 x 4 matrix in column-major order, as OpenGL takes it. Only what the
// renderer needs: transforms of scene objects, cameras and poses.

#include <array>

#include "platform/math.hpp"

namespace vx::client {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 scale(Vec3 s);
  static Mat4 rotation(Quat q);
  // Translation * rotation * scale.
  static Mat4 trs(Vec3 t, Quat q, Vec3 s);
  static Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);
  static Mat4 orthographic(float half_width, float half_height, float near_plane, float far_plane);
  // The view matrix of a camera at `position` with `rotation` (looking along +z
  // of its rotation, y up); OpenGL looks along -z, so the view flips z.
  static Mat4 view(Vec3 position, Quat rotation);

  Vec3 transform_point(Vec3 p) const;
  Vec3 translation_part() const { return {m[12], m[13], m[14]}; }

  friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

}  // namespace vx::client
