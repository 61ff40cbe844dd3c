/*
 * Translates a quality level into renderer settings, holding the numbers within fixed limits.
 */
#include "app/client/render_quality.hpp"

#include <algorithm>

namespace vx::client {

RenderQuality render_quality(const QualityLevel& level) {
  RenderQuality q;
  q.resolution_scale = std::clamp(level.resolution_scale, 0.25f, 2.0f);
  q.msaa_samples = level.antialiasing >= 2 ? std::min(level.antialiasing, 16) : 0;
  q.smooth_edges = level.antialiasing == 1;
  static constexpr int kSegments[3] = {6, 10, 12};
  q.segments = kSegments[std::clamp(level.tessellation, 0, 2)];
  // Each step of max_lod takes off two segments, down to 6: tessellation 2 with max_lod 1 gives 12
  // - 2 = 10. A negative max_lod adds none.
  q.segments = std::max(6, q.segments - 2 * std::max(0, level.max_lod));
  return q;
}

}  // namespace vx::client
