#include "platform/quality.hpp"

#include <algorithm>

namespace vx {

QualitySettings::QualitySettings() {
  levels_ = {{"Low", 0.6f, 0, 0, 2},
             {"Medium", 0.75f, 0, 1, 1},
             {"High", 0.9f, 0, 1, 0},
             {"Ultra", 1.0f, 1, 2, 0}};
  // The first frames draw at the cheapest level; the game raises it when
  // the machine keeps up.
  level_ = 0;
}

void QualitySettings::set_level(int level, bool apply_expensive) {
  level_ = std::clamp(level, 0, count() - 1);
  if (apply_expensive) expensive_pending_ = true;
}

int QualitySettings::level_named(const std::string& level_name) const {
  for (int i = 0; i < count(); ++i)
    if (levels_[static_cast<std::size_t>(i)].name == level_name) return i;
  return -1;
}

}  // namespace vx
