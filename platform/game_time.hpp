#pragma once

#include <cstdint>

namespace vx {

// Game time as the behaviours see it. `delta` is the scaled frame time, and
// the fixed step time while fixed-step hooks and physics run.
struct GameTime {
  double time = 0;           // scaled seconds since start; stands still at time scale 0
  double unscaled_time = 0;  // real seconds since start
  float delta = 0;
  float unscaled_delta = 0;
  // The frame's length on the wall clock where the front end measures it (a
  // benchmark steps game time by a fixed amount however long a frame takes);
  // elsewhere the unscaled delta.
  float wall_delta = 0;
  float fixed_delta = 0.02f;
  float time_scale = 1;
  bool in_fixed_step = false;
  std::uint64_t frame = 0;  // frames stepped so far; the current frame while stepping
};

}  // namespace vx
