#pragma once
// What the engine's current quality level costs the renderer: the scale of
// the 3D image against the window, the anti-aliasing samples and the
// segments of round meshes (from the level's tessellation, made coarser by
// its highest allowed level of detail).

#include "platform/quality.hpp"

namespace vx::client {

// A level's anti-aliasing: 0 none, 1 the finished image smoothed as it is
// brought to the window (one filtered read a pixel, cheap where
// multisampling is dear, as on a software rasteriser), 2 or more that many
// samples a pixel.
struct RenderQuality {
  float resolution_scale = 1;
  int msaa_samples = 0;       // 0: no multisampling
  bool smooth_edges = false;  // the smoothing read
  int segments = 14;          // around spheres, capsules, cylinders, cones
};

RenderQuality render_quality(const QualityLevel& level);

}  // namespace vx::client
