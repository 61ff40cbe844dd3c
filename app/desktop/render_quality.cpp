/*
 * Looks a level up in a fixed table after clamping it, so -1 gives the first row and 9 the last.
 */
#include "app/desktop/render_quality.hpp"

#include <algorithm>
#include <array>

namespace vx::desktop {

RenderQuality render_quality(int level) {
  static constexpr std::array<RenderQuality, kQualityLevels> kLadder = {{
      {0.5f, 0, 8},
      {0.75f, 0, 10},
      {1.0f, 0, 14},
      {1.0f, 2, 18},
      {1.0f, 4, 24},
      {1.0f, 8, 32},
  }};
  return kLadder[static_cast<std::size_t>(std::clamp(level, 0, kQualityLevels - 1))];
}

}  // namespace vx::desktop
