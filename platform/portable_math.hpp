#pragma once
// Trigonometry that gives the same bits on every build.
//
// The C maths libraries (glibc, LLVM's libc++ on musl in the browser) round
// sinf, cosf, atan2f, asinf and acosf differently for a few percent of
// inputs; after a few minutes of play those last bits show in the positions
// a script prints. These versions are computed in double precision with
// + - * / and sqrt only, which IEEE 754 fixes to the bit, and rounded to float
// once at the end: within one ULP of the exact result, and identical on every
// compiler and target. Every game and engine path uses them instead of the
// library's; the front ends may draw with either.

namespace vx::portable {

float sin(float radians);
float cos(float radians);
// Both at once, the same bits as sin and cos, with one range reduction.
void sin_cos(float radians, float* sine, float* cosine);
// Angle of (x, y) in radians in [-pi, pi], with the library's signed-zero and
// infinity conventions.
float atan2(float y, float x);
float asin(float v);
float acos(float v);

}  // namespace vx::portable
