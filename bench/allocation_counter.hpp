#pragma once
// Counts every heap allocation of the benchmark program, so a benchmark can
// tell whether a warm frame allocates.

namespace vx::bench {

long long allocations_so_far();

}  // namespace vx::bench
