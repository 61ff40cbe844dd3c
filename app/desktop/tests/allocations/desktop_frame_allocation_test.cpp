// A steady frame of the front end allocates nothing: walking the scene,
// drawing the 3D views and the interface of a battle in full swing. Its own
// program, as it counts every allocation of the process.
#include <gtest/gtest.h>

#include "app/desktop/tests/offscreen_gl.hpp"
#include "bench/allocation_counter.hpp"
#include "bench/load/battle_load.hpp"
#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx::desktop::testing {
namespace {

// What the desktop does after the world's step: no reading back.
void walk_and_draw(OffscreenGl& gl, World& world) {
  client::collect_scene(world, gl.frame);
  client::LayoutFit fit = client::LayoutFit::fit(gl.width, gl.height);
  gl.scene.draw(gl.frame, gl.width, gl.height,
                {fit.x, fit.y, kReferenceWidth * fit.scale, kReferenceHeight * fit.scale});
  gl.ui.draw(world, gl.width, gl.height);
}

TEST(DesktopFrameAllocations, ASteadyBattleFrameAllocatesNothingInTheFrontEnd) {
  OffscreenGl gl;
  ASSERT_TRUE(gl.open(640, 360)) << "no offscreen OpenGL: " << gl.error;
  reset_the_variables();
  MemoryStore store;
  World world{1};
  start_application(world, store);
  gl.scene.prepare_levels(world.quality());
  bench::BattleLoad battle(world);
  // Into the battle and on until the field is full and every pool has grown.
  int frame = 0;
  for (; frame < 900; ++frame) {
    battle.before_frame(frame + 1);
    world.step(1.0 / 60);
    walk_and_draw(gl, world);
  }
  ASSERT_TRUE(battle.ready());
  long long front_end = 0;
  for (int i = 0; i < 120; ++i, ++frame) {
    battle.before_frame(frame + 1);
    world.step(1.0 / 60);
    const long long before = bench::allocations_so_far();
    walk_and_draw(gl, world);
    front_end += bench::allocations_so_far() - before;
  }
  EXPECT_EQ(front_end, 0) << "allocations in 120 frames of walking and drawing";
  reset_the_variables();
}

}  // namespace
}  // namespace vx::desktop::testing
