/*
 * Expands one 64-bit seed into four 32-bit state words, which each draw then advances. The ranged
 * and fractional draws all scale a single next_u32 result, so the same seed and the same calls
 * repeat the same sequence.
 */
#include "platform/random.hpp"

namespace vx {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must stay within 1 to 31, as a shift by 32 is undefined.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::reseed(std::uint64_t seed) {
  std::uint64_t a = splitmix64(seed);
  std::uint64_t b = splitmix64(seed);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  // An all-zero state would only ever step to itself and yield zeros.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::next_u32() {
  std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

// Keeps 24 bits, which a float holds exactly, so the result never rounds up to 1.
float Random::value() { return static_cast<float>(next_u32() >> 8) * (1.0f / 16777216.0f); }

int Random::range(int min, int max_exclusive) {
  // An empty range consumes no draw, leaving the sequence where it was.
  if (max_exclusive <= min) return min;
  // Widened first, since max_exclusive - min can overflow an int.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
  // Multiply-shift maps 32 random bits onto the span without modulo bias worth noting.
  std::uint64_t pick = (static_cast<std::uint64_t>(next_u32()) * span) >> 32;
  return static_cast<int>(min + static_cast<std::int64_t>(pick));
}

float Random::range(float min, float max) {
  // The largest draws round up to 2^32 as floats, so t can reach 1 and max itself can be returned.
  float t = static_cast<float>(next_u32()) * (1.0f / 4294967295.0f);
  return min + (max - min) * t;
}

}  // namespace vx
