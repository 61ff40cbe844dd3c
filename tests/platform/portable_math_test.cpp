/*
 * Compares the portable trigonometric functions with the standard library evaluated in long
 * double, allowing one unit in the last place. ulps_from turns a result and its reference into a
 * count of float steps, and angles() supplies the arguments for the sine and cosine tests. Because
 * that count treats +0 and -0 as the same value, signs of zero are checked separately in the table
 * of edge values, which also covers infinities and arguments outside the domain.
 */
#include "platform/portable_math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace vx {
namespace {

// Distance in representable floats between a result and the exact value,
// computed in long double (at least double) and rounded once.
std::int64_t ulps_from(float got, long double exact) {
  const float want = static_cast<float>(exact);
  // Equal values leave early, which also makes +0 and -0 count as no distance.
  if (got == want) return 0;
  // Maps the bit pattern to an integer that rises with the float's value, so neighbours differ by
  // 1 even across zero. Negative floats have patterns that grow with magnitude and must be
  // mirrored: -0 is INT32_MIN and becomes 0, the smallest negative denormal is INT32_MIN + 1 and
  // becomes -1.
  auto ordered = [](float f) {
    std::int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits < 0 ? static_cast<std::int64_t>(INT32_MIN) - bits : static_cast<std::int64_t>(bits);
  };
  // The subtraction is done in 64 bits because two large floats of opposite sign lie more than an
  // int32 apart.
  return std::llabs(ordered(got) - ordered(want));
}

// Angles the game meets (headings, half-angles, slerp arcs) and a spread of
// awkward ones: near multiples of pi/2, tiny, and large.
std::vector<float> angles() {
  std::vector<float> out;
  // Covers about -27.4 to 27.4 radians, a little over four turns each way.
  for (int i = -20000; i <= 20000; ++i) out.push_back(static_cast<float>(i) * 0.00137f);
  for (int k = -64; k <= 64; ++k) {
    // Sine or cosine is close to zero here, so a small error in reducing the angle becomes a large
    // relative error. The eight floats on either side of each multiple are taken as well.
    const float centre = static_cast<float>(k * 1.5707963267948966);
    float below = centre, above = centre;
    for (int step = 0; step < 8; ++step) {
      below = std::nextafter(below, -1e9f);
      above = std::nextafter(above, 1e9f);
      out.push_back(below);
      out.push_back(above);
    }
    out.push_back(centre);
  }
  for (float tiny = 1e-30f; tiny < 1; tiny *= 3.7f) {
    out.push_back(tiny);
    out.push_back(-tiny);
  }
  for (float big = 100; big < 5e5f; big *= 1.9f) out.push_back(big);
  return out;
}

TEST(PortableMath, SinAndCosAreWithinOneUlpOfTheExactValue) {
  for (float x : angles()) {
    const long double lx = x;
    ASSERT_LE(ulps_from(portable::sin(x), std::sin(lx)), 1) << "sin(" << x << ")";
    ASSERT_LE(ulps_from(portable::cos(x), std::cos(lx)), 1) << "cos(" << x << ")";
  }
}

// Turns are made with both at once; they must not drift from the two alone.
TEST(PortableMath, SinCosGivesTheBitsOfSinAndOfCos) {
  std::vector<float> xs = angles();
  for (float edge : {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max(),
                     -std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()})
    xs.push_back(edge);
  for (float x : xs) {
    float s = 0, c = 0;
    portable::sin_cos(x, &s, &c);
    const float alone_s = portable::sin(x), alone_c = portable::cos(x);
    // Comparing bytes tells -0 from +0 and lets a NaN match itself, neither of which == would do.
    ASSERT_EQ(std::memcmp(&s, &alone_s, sizeof s), 0) << "sin(" << x << ")";
    ASSERT_EQ(std::memcmp(&c, &alone_c, sizeof c), 0) << "cos(" << x << ")";
  }
}

TEST(PortableMath, InverseFunctionsAreWithinOneUlpOfTheExactValue) {
  for (int i = -10000; i <= 10000; ++i) {
    // Dividing whole steps reaches -1 and 1 exactly, so the ends of the domain are included.
    const float v = static_cast<float>(i) / 10000.0f;
    const long double lv = v;
    ASSERT_LE(ulps_from(portable::asin(v), std::asin(lv)), 1) << "asin(" << v << ")";
    ASSERT_LE(ulps_from(portable::acos(v), std::acos(lv)), 1) << "acos(" << v << ")";
  }
  // Pairing the list with itself gives each quadrant and axis, and quotients such as 3e38 / 1e-20
  // that do not fit in a float.
  const std::vector<float> coords = {0.0f, -0.0f, 1e-20f, -1e-20f, 0.3f, -0.3f, 1.0f,  -1.0f,
                                     2.5f, -2.5f, 17.0f,  -17.0f,  1e6f, -1e6f, 3e38f, -3e38f};
  for (float y : coords)
    for (float x : coords)
      ASSERT_LE(ulps_from(portable::atan2(y, x),
                          std::atan2(static_cast<long double>(y), static_cast<long double>(x))),
                1)
          << "atan2(" << y << ", " << x << ")";
  for (int i = 0; i < 3600; ++i) {
    const float a = static_cast<float>(i) * 0.00174533f;
    // The reference below uses these same rounded coordinates, so an error in std::sin or std::cos
    // here does not count against atan2.
    const float y = std::sin(a) * 7.0f, x = std::cos(a) * 7.0f;
    ASSERT_LE(ulps_from(portable::atan2(y, x),
                        std::atan2(static_cast<long double>(y), static_cast<long double>(x))),
              1)
        << "atan2(" << y << ", " << x << ")";
  }
}

TEST(PortableMath, EdgeValuesFollowTheLibraryConventions) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float pi = 3.14159265f;
  struct Case {
    const char* what;
    float got, want;
  };
  const Case cases[] = {
      {"sin(-0)", portable::sin(-0.0f), -0.0f},
      {"cos(0)", portable::cos(0.0f), 1.0f},
      {"atan2(+0, +0)", portable::atan2(0.0f, 0.0f), 0.0f},
      {"atan2(-0, +0)", portable::atan2(-0.0f, 0.0f), -0.0f},
      {"atan2(+0, -0)", portable::atan2(0.0f, -0.0f), pi},
      {"atan2(-0, -1)", portable::atan2(-0.0f, -1.0f), -pi},
      {"atan2(1, 0)", portable::atan2(1.0f, 0.0f), pi / 2},
      {"atan2(-1, -0)", portable::atan2(-1.0f, -0.0f), -pi / 2},
      {"atan2(1, +inf)", portable::atan2(1.0f, inf), 0.0f},
      {"atan2(1, -inf)", portable::atan2(1.0f, -inf), pi},
      {"atan2(+inf, +inf)", portable::atan2(inf, inf), pi / 4},
      {"atan2(-inf, -inf)", portable::atan2(-inf, -inf), -3 * pi / 4},
      {"asin(1)", portable::asin(1.0f), pi / 2},
      {"acos(-1)", portable::acos(-1.0f), pi},
      {"acos(1)", portable::acos(1.0f), 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want) << c.what;
    // EXPECT_EQ accepts +0 for -0, so the sign needs its own check.
    EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.what;
  }
  const float not_numbers[] = {portable::sin(inf),      portable::cos(-inf),
                               portable::sin(nan),      portable::atan2(nan, 1.0f),
                               portable::asin(1.0001f), portable::acos(-2.0f)};
  for (float v : not_numbers) EXPECT_TRUE(std::isnan(v));
}

}  // namespace
}  // namespace vx
