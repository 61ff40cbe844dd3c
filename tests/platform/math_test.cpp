#include "platform/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vx {
namespace {

TEST(MathTest, YawTurnsForwardTowardPlusX) {
  struct Case {
    float yaw;
    Vec3 forward;
  };
  const Case cases[] = {{0, {0, 0, 1}}, {90, {1, 0, 0}}, {180, {0, 0, -1}}, {270, {-1, 0, 0}}};
  for (const Case& c : cases) {
    Vec3 f = Quat::yaw(c.yaw) * Vec3{0, 0, 1};
    EXPECT_NEAR(f.x, c.forward.x, 1e-5f) << c.yaw;
    EXPECT_NEAR(f.y, c.forward.y, 1e-5f) << c.yaw;
    EXPECT_NEAR(f.z, c.forward.z, 1e-5f) << c.yaw;
  }
}

TEST(MathTest, EulerAnglesReadBackInZeroTo360) {
  const Vec3 cases[] = {{0, 45, 0}, {20, 180, 0}, {10, 300, 5}, {350, 90, 0}, {0, -90, 0}};
  for (Vec3 e : cases) {
    Vec3 back = Quat::euler(e).euler_angles();
    EXPECT_NEAR(back.x, wrap_degrees(e.x), 1e-3f);
    EXPECT_NEAR(back.y, wrap_degrees(e.y), 1e-3f);
    EXPECT_NEAR(back.z, wrap_degrees(e.z), 1e-3f);
  }
}

TEST(MathTest, EulerIsTheProductOfItsThreeTurnsBitForBit) {
  // Angles of zero skip their turn; the result must not change by a bit
  // (a zero's sign included), or a replay would part from its recording.
  const Vec3 cases[] = {{0, 0, 0},      {0, 37.5f, 0},        {0, -120, 0},  {15, 0, 0},
                        {0, 0, -8},     {-0.0f, 90, 0},       {0, -0.0f, 0}, {12, 200, -3},
                        {0, 1e-30f, 0}, {-0.0f, -0.0f, -0.0f}};
  for (Vec3 e : cases) {
    const Quat reference = Quat::axis_angle({0, 1, 0}, e.y) * Quat::axis_angle({1, 0, 0}, e.x) *
                           Quat::axis_angle({0, 0, 1}, e.z);
    const Quat q = Quat::euler(e);
    EXPECT_EQ(std::memcmp(&q, &reference, sizeof q), 0)
        << e.x << " " << e.y << " " << e.z << ": " << q.x << " " << q.y << " " << q.z << " " << q.w;
  }
}

// Agents turn by Quat::yaw every step, made without euler's two products by
// identities; it must come out the same to the bit: zero signs included, at
// every size of turn, and where it leaves the shortcut (a zero sine or
// cosine, no number).
TEST(MathTest, YawIsEulerAboutYBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> turns = {0.0f,
                              -0.0f,
                              1e-45f,
                              -1e-45f,
                              1e-30f,
                              -1e-30f,
                              1e-7f,
                              -1e-7f,
                              6.0f,
                              -6.0f,
                              90.0f,
                              -90.0f,
                              179.99f,
                              -179.99f,
                              180.0f,
                              -180.0f,
                              180.01f,
                              -180.01f,
                              359.0f,
                              -359.0f,
                              360.0f,
                              -360.0f,
                              540.0f,
                              -720.0f,
                              1e6f,
                              -1e6f,
                              3.4e38f,
                              -3.4e38f,
                              inf,
                              -inf,
                              std::numeric_limits<float>::quiet_NaN()};
  // Every float in a few narrow bands, and a fine sweep across two turns.
  for (float from : {0.0f, -0.0f, 6.0f, -6.0f, 180.0f, -180.0f, 360.0f, -360.0f}) {
    float t = from;
    for (int i = 0; i < 2000; ++i) {
      turns.push_back(t);
      t = std::nextafter(t, std::signbit(from) ? -inf : inf);
    }
  }
  for (int i = -400000; i <= 400000; ++i) turns.push_back(static_cast<float>(i) * 0.0009f);
  for (float t : turns) {
    const Quat q = Quat::yaw(t);
    const Quat reference = Quat::euler(0, t, 0);
    ASSERT_EQ(std::memcmp(&q, &reference, sizeof q), 0)
        << t << ": " << q.x << " " << q.y << " " << q.z << " " << q.w;
  }
}

TEST(MathTest, NormalizedDropsTinyVectors) {
  EXPECT_EQ((Vec3{1e-6f, 0, 0}.normalized()), (Vec3{}));
  Vec3 diag = Vec3{1, 0, 1}.normalized();
  EXPECT_NEAR(diag.length(), 1.0f, 1e-6f);
}

TEST(MathTest, SmoothstepClampsAndEases) {
  EXPECT_FLOAT_EQ(smoothstep(2, 9, -1), 2);
  EXPECT_FLOAT_EQ(smoothstep(2, 9, 0.5f), 5.5f);
  EXPECT_FLOAT_EQ(smoothstep(2, 9, 2), 9);
}

}  // namespace
}  // namespace vx
