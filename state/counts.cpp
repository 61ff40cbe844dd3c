/*
 * Sums in 64 bits before clamping, so INT_MAX plus 5 gives 999.
 */
#include "state/counts.hpp"

#include <algorithm>
#include <cstdint>

namespace vx {

int add_to_count(int count, int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(count) + amount;
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, kMaxCount));
}

}  // namespace vx
