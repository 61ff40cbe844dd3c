#include "platform/physics_grid.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/random.hpp"

namespace vx::physics {
namespace {

// Finds kept for one bounds are reused for another when the quick test
// says it is over the same cells: it must never say so wrongly, least of
// all on the edges of cells, on zeros of either sign and far away.
TEST(PhysicsGridTest, CellsHoldOnlyBoundsOverExactlyThoseCells) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  std::vector<float> edges = {0.0f,       -0.0f,       tiny,   -tiny,      2.0f,        -2.0f,
                              1.9999999f, -1.9999999f, 2e-38f, 4.0f,       3.9999998f,  2e6f,
                              -2e6f,      3e6f,        -3e6f,  2e6f + 256, -2e6f - 256, nan};
  Random random(5);
  for (int i = 0; i < 200; ++i) edges.push_back(random.range(-10.0f, 10.0f));
  int held = 0;
  for (float from : edges)
    for (float to : edges) {
      const Aabb kept{{from, 0, from}, {to, 0, to}};
      const Grid::Cells cells = Grid::cells_of(kept);
      for (float near_from : {from, to, -from})
        for (float near_to : {to, from, -to}) {
          const Aabb other{{near_from, 0, near_from}, {near_to, 0, near_to}};
          if (!cells.hold(other)) continue;
          ++held;
          EXPECT_TRUE(Grid::cells_of(other) == cells) << near_from << " .. " << near_to;
        }
    }
  // The test is of use: the bounds it was made for are held, in most cases.
  EXPECT_GT(held, static_cast<int>(edges.size() * edges.size()));
  EXPECT_TRUE(
      Grid::cells_of({{0.5f, 0, 0.5f}, {1.5f, 0, 1.5f}}).hold({{0, 0, 0}, {1.9f, 0, 1.9f}}));
  EXPECT_FALSE(Grid::cells_of({{0.5f, 0, 0.5f}, {1.5f, 0, 1.5f}}).hold({{0, 0, 0}, {2, 0, 1}}));
}

}  // namespace
}  // namespace vx::physics
