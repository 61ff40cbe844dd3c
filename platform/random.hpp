#pragma once
// The engine's seedable uniform random generator (xoshiro128**), so that a
// battle replays exactly from its seed on every platform.

#include <cstdint>

namespace vx {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);

  std::uint32_t next_u32();
  // Uniform in [0, 1).
  float value();
  // Uniform int in [min, max_exclusive); min when the range is empty.
  int range(int min, int max_exclusive);
  // Uniform float in [min, max].
  float range(float min, float max);

 private:
  std::uint32_t s_[4]{};
};

}  // namespace vx
