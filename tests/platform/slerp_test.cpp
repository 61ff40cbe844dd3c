// Spherical interpolation of rotations, as the Drovaks turn with it.
#include <gtest/gtest.h>

#include "platform/math.hpp"

namespace vx {
namespace {

// Turns the forward axis (0, 0, 1) and measures its angle about the y axis, so Quat::yaw(90) reads
// as 90.
float heading(Quat q) {
  Vec3 f = q * Vec3{0, 0, 1};
  return wrap_degrees(std::atan2(f.x, f.z) * kRadToDeg);
}

TEST(SlerpTest, TurnsAlongTheShorterArcAndClampsItsFactor) {
  struct Case {
    float from, to, t, expected;
  };
  // From 0 to 180.5 the shorter way is -179.5 degrees; half of it is -89.75, which reads as
  // 270.25. Factors of 2 and -1 stop at the ends.
  const Case cases[] = {
      {0, 90, 0.5f, 45},   {0, 90, 0, 0},
      {0, 90, 1, 90},      {0, 90, 2, 90},
      {0, 90, -1, 0},      {350, 10, 0.5f, 0},
      {10, 350, 0.25f, 5}, {0, 180.5f, 0.5f, 270.25f},
      {30, 30, 0.7f, 30},  {0, 0.01f, 0.5f, 0.005f},
  };
  for (const Case& c : cases) {
    Quat q = slerp(Quat::yaw(c.from), Quat::yaw(c.to), c.t);
    EXPECT_NEAR(heading(q), c.expected, 1e-2f) << c.from << " -> " << c.to << " by " << c.t;
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    EXPECT_NEAR(len, 1, 1e-5f);
  }
}

TEST(SlerpTest, EqualRotationWrittenWithTheOppositeSignStaysPut) {
  Quat a = Quat::yaw(40);
  // Negating all four parts gives the same rotation, yet a plain halfway mix of the two would be
  // zero.
  Quat b{-a.x, -a.y, -a.z, -a.w};
  EXPECT_NEAR(heading(slerp(a, b, 0.5f)), 40, 1e-3f);
}

}  // namespace
}  // namespace vx
