#include "platform/portable_math.hpp"

#include <cmath>
#include <limits>

namespace vx::portable {
namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;
constexpr double kHalfPi = 1.570796326794896619231321691639751442;
constexpr double kTwoOverPi = 0.636619772367581343075535053490057448;
// pi/2 split so that k * kHalfPiHigh is exact for every k below 2^20: the
// reduction then loses nothing to cancellation for the angles a float holds
// to better than a degree.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
// Beyond this a float angle is coarser than a hundredth of a turn; reduce by
// the exact remainder instead (fmod is exact, so still the same everywhere).
constexpr double kReductionLimit = 524288.0;

// sin and cos on [-pi/4, pi/4]: Taylor series, Horner form. The first
// omitted term is below 1e-19, far under a double's rounding.
double sin_kernel(double r) {
  const double r2 = r * r;
  double p = 1.0 / 355687428096000.0;  // 1/17!
  p = p * r2 - 1.0 / 1307674368000.0;  // 1/15!
  p = p * r2 + 1.0 / 6227020800.0;     // 1/13!
  p = p * r2 - 1.0 / 39916800.0;       // 1/11!
  p = p * r2 + 1.0 / 362880.0;         // 1/9!
  p = p * r2 - 1.0 / 5040.0;           // 1/7!
  p = p * r2 + 1.0 / 120.0;            // 1/5!
  p = p * r2 - 1.0 / 6.0;              // 1/3!
  return r + r * r2 * p;
}

double cos_kernel(double r) {
  const double r2 = r * r;
  double p = 1.0 / 6402373705728000.0;  // 1/18!
  p = p * r2 - 1.0 / 20922789888000.0;  // 1/16!
  p = p * r2 + 1.0 / 87178291200.0;     // 1/14!
  p = p * r2 - 1.0 / 479001600.0;       // 1/12!
  p = p * r2 + 1.0 / 3628800.0;         // 1/10!
  p = p * r2 - 1.0 / 40320.0;           // 1/8!
  p = p * r2 + 1.0 / 720.0;             // 1/6!
  p = p * r2 - 1.0 / 24.0;              // 1/4!
  p = p * r2 + 0.5;                     // 1/2!
  return 1.0 - r2 * p;
}

// Splits x into r in [-pi/4, pi/4] and the quadrant k mod 4 with
// x = r + k * pi/2.
int reduce(double x, double* r) {
  if (std::fabs(x) >= kReductionLimit) x = std::fmod(x, 4 * kPi);
  const double k = std::floor(x * kTwoOverPi + 0.5);
  *r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
  const long long quadrant = static_cast<long long>(k);
  return static_cast<int>(((quadrant % 4) + 4) % 4);
}

double sin_of(double x) {
  double r;
  switch (reduce(x, &r)) {
    case 0:
      return sin_kernel(r);
    case 1:
      return cos_kernel(r);
    case 2:
      return -sin_kernel(r);
    default:
      return -cos_kernel(r);
  }
}

double cos_of(double x) {
  double r;
  switch (reduce(x, &r)) {
    case 0:
      return cos_kernel(r);
    case 1:
      return -sin_kernel(r);
    case 2:
      return -cos_kernel(r);
    default:
      return sin_kernel(r);
  }
}

// atan on [0, 1]: two half-angle steps bring the argument below 0.2, where
// the series converges to a double's precision in thirteen terms.
double atan_unit(double t) {
  for (int halving = 0; halving < 2; ++halving) t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double t2 = t * t;
  double p = 1.0 / 25;
  p = p * t2 - 1.0 / 23;
  p = p * t2 + 1.0 / 21;
  p = p * t2 - 1.0 / 19;
  p = p * t2 + 1.0 / 17;
  p = p * t2 - 1.0 / 15;
  p = p * t2 + 1.0 / 13;
  p = p * t2 - 1.0 / 11;
  p = p * t2 + 1.0 / 9;
  p = p * t2 - 1.0 / 7;
  p = p * t2 + 1.0 / 5;
  p = p * t2 - 1.0 / 3;
  return 4.0 * (t + t * t2 * p);
}

double atan2_of(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
  const bool negative_y = std::signbit(y);
  const bool negative_x = std::signbit(x);
  double angle;
  if (std::isinf(x) && std::isinf(y)) {
    angle = negative_x ? 3 * kPi / 4 : kPi / 4;
  } else if (std::isinf(x)) {
    angle = negative_x ? kPi : 0.0;
  } else if (std::isinf(y)) {
    angle = kHalfPi;
  } else if (y == 0) {
    angle = negative_x ? kPi : 0.0;
  } else if (x == 0) {
    angle = kHalfPi;
  } else {
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    angle = ay <= ax ? atan_unit(ay / ax) : kHalfPi - atan_unit(ax / ay);
    if (negative_x) angle = kPi - angle;
  }
  return negative_y ? -angle : angle;
}

}  // namespace

float sin(float radians) {
  if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
  if (radians == 0) return radians;  // keeps the sign of zero
  return static_cast<float>(sin_of(radians));
}

float cos(float radians) {
  if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(cos_of(radians));
}

void sin_cos(float radians, float* sine, float* cosine) {
  if (!std::isfinite(radians)) {
    *sine = *cosine = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  double r;
  const int quadrant = reduce(radians, &r);
  const double s = sin_kernel(r), c = cos_kernel(r);
  const double sin_value = quadrant == 0 ? s : quadrant == 1 ? c : quadrant == 2 ? -s : -c;
  const double cos_value = quadrant == 0 ? c : quadrant == 1 ? -s : quadrant == 2 ? -c : s;
  *sine = radians == 0 ? radians : static_cast<float>(sin_value);
  *cosine = static_cast<float>(cos_value);
}

float atan2(float y, float x) { return static_cast<float>(atan2_of(y, x)); }

float asin(float v) {
  if (!(std::fabs(v) <= 1)) return std::numeric_limits<float>::quiet_NaN();
  const double d = v;
  return static_cast<float>(atan2_of(d, std::sqrt((1 - d) * (1 + d))));
}

float acos(float v) {
  if (!(std::fabs(v) <= 1)) return std::numeric_limits<float>::quiet_NaN();
  const double d = v;
  return static_cast<float>(atan2_of(std::sqrt((1 - d) * (1 + d)), d));
}

}  // namespace vx::portable
