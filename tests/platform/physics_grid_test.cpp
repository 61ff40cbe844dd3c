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

// The fixed things a body is pushed out of are visited in one order, as one
// grid holding both the scenery and the kinematic bodies would give them:
// each push moves the body, so the order decides where it ends up.
TEST(PhysicsGridTest, TwoGridsQueriedTogetherVisitAsOneGridHoldingBoth) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Random random(7);
  auto random_box = [&]() -> Aabb {
    const int kind = random.range(0, 20);
    if (kind == 0) return {{nan, 0, nan}, {nan, 0, nan}};
    // Wider than the grid keeps by cells, along one axis or both.
    const float wide_x = kind == 1 || kind == 3 ? 80.0f : 0.0f;
    const float wide_z = kind == 2 || kind == 3 ? 80.0f : 0.0f;
    const Vec3 at{random.range(-12.0f, 12.0f), 0, random.range(-12.0f, 12.0f)};
    const Vec3 size{random.range(0.0f, 5.0f) + wide_x, 1, random.range(0.0f, 5.0f) + wide_z};
    return {at, at + size};
  };
  for (int round = 0; round < 40; ++round) {
    // Places 0 .. n - 1 in a common order, each either in the first grid
    // (as an item of its own numbering) or in the second (by its place).
    const int n = random.range(0, 40);
    Grid one, grid, other;
    one.clear(static_cast<std::size_t>(n));
    grid.clear(static_cast<std::size_t>(n));
    other.clear(static_cast<std::size_t>(n));
    std::vector<std::uint32_t> place_of;
    for (int place = 0; place < n; ++place) {
      const Aabb box = random_box();
      const auto p = static_cast<std::uint32_t>(place);
      one.insert(p, box);
      if (random.range(0, 2) == 0) {
        other.insert(p, box);
      } else {
        grid.insert(static_cast<std::uint32_t>(place_of.size()), box);
        place_of.push_back(p);
      }
    }
    one.finish();
    grid.finish();
    other.finish();
    for (int q = 0; q < 30; ++q) {
      const Aabb bounds = random_box();
      std::vector<std::uint32_t> expected, got;
      one.query(bounds, [&](std::uint32_t place) { expected.push_back(place); });
      Grid::query_both(
          grid, [&](std::uint32_t item) { return place_of[item]; }, other,
          [](std::uint32_t place) { return place; }, bounds,
          [&](std::uint32_t place) { got.push_back(place); });
      EXPECT_EQ(got, expected) << "round " << round << ", query " << q;
    }
  }
}

}  // namespace
}  // namespace vx::physics
