#include "platform/quality.hpp"

#include <algorithm>

namespace vx {

QualitySettings::QualitySettings() {
  levels_ = {{"Low", 0.6f, 0, 0, 2},
             {"Medium", 0.8f, 0, 1, 1},
             {"High", 1.0f, 2, 1, 0},
             {"Ultra", 1.0f, 4, 2, 0}};
  level_ = 2;
}

void QualitySettings::set_level(int level, bool apply_expensive) {
  level_ = std::clamp(level, 0, count() - 1);
  if (apply_expensive) expensive_pending_ = true;
}

}  // namespace vx
