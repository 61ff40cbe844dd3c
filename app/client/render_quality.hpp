#pragma once
// What the engine's current quality level costs the renderer: the scale of
// the 3D image against the window, the anti-aliasing samples and the
// segments of round meshes (from the level's tessellation, made coarser by
// its highest allowed level of detail).

#include "platform/quality.hpp"

namespace vx::client {

struct RenderQuality {
  float resolution_scale = 1;
  int msaa_samples = 0;  // 0: no anti-aliasing
  int segments = 14;     // around spheres, capsules, cylinders, cones
};

RenderQuality render_quality(const QualityLevel& level);

}  // namespace vx::client
