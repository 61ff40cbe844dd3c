#pragma once
// The ladder of render quality levels and what each costs: the scale of the
// 3D image against the window, the anti-aliasing samples and the segments
// of round meshes. Level 0 is the cheapest.

namespace vx::desktop {

struct RenderQuality {
  float resolution_scale = 1;
  int msaa_samples = 0;  // 0: no anti-aliasing
  int segments = 14;     // around spheres, capsules, cylinders, cones
};

inline constexpr int kQualityLevels = 6;
inline constexpr int kDefaultQualityLevel = 2;

// The level clamped to the ladder.
RenderQuality render_quality(int level);

}  // namespace vx::desktop
