// A steady frame of the front end allocates nothing: walking the scene,
// drawing the 3D views and the interface of a battle in full swing. Its own
// program, as it counts every allocation of the process.
//
// The OpenGL driver's own allocations are counted apart and reported: a
// software rasteriser (Mesa's llvmpipe on a machine without a GPU) shades
// vertices and bins triangles on the CPU and allocates buffers for that in
// every draw call, hundreds a frame, which no way of calling it avoids.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
  constexpr int kFrames = 120;
  long long front_end = 0, driver = 0;
  for (int i = 0; i < kFrames; ++i, ++frame) {
    battle.before_frame(frame + 1);
    world.step(1.0 / 60);
    const long long all_before = bench::allocations_so_far();
    const long long driver_before = bench::driver_allocations_so_far();
    walk_and_draw(gl, world);
    const long long drivers = bench::driver_allocations_so_far() - driver_before;
    driver += drivers;
    front_end += bench::allocations_so_far() - all_before - drivers;
  }
  EXPECT_EQ(front_end, 0) << "allocations in " << kFrames << " frames of walking and drawing";
  RecordProperty("driver_allocations_per_frame", std::to_string(driver / kFrames));
  std::printf("the OpenGL driver allocated %lld times in %d frames\n", driver, kFrames);
  reset_the_variables();
}

// The split between the program's allocations and the driver's can only
// err towards the program's: everything the program and the libraries it
// was linked with (the X client libraries apart) ask for is its own.
TEST(DesktopFrameAllocations, TheProgramsOwnAllocationsAreNeverTheDrivers) {
  const long long all_before = bench::allocations_so_far();
  const long long driver_before = bench::driver_allocations_so_far();
  const long long window_before = bench::window_system_allocations_so_far();
  auto* number = new int(7);
  void* block = std::malloc(64);
  block = std::realloc(block, 4096);
  std::string text(200, 'x');  // grown inside the C++ library
  text.append(text);
  delete number;
  std::free(block);
  EXPECT_GE(bench::allocations_so_far() - all_before, 5);
  EXPECT_EQ(bench::driver_allocations_so_far() - driver_before, 0);
  EXPECT_EQ(bench::window_system_allocations_so_far() - window_before, 0);
}

// What the X client library allocates (here a region, made without a
// display) is the window system's, neither the program's nor the driver's.
TEST(DesktopFrameAllocations, TheXClientLibrarysAllocationsAreTheWindowSystems) {
  using MakeRegion = void* (*)();
  using DestroyRegion = int (*)(void*);
  auto make = reinterpret_cast<MakeRegion>(dlsym(RTLD_DEFAULT, "XCreateRegion"));
  auto destroy = reinterpret_cast<DestroyRegion>(dlsym(RTLD_DEFAULT, "XDestroyRegion"));
  if (make == nullptr || destroy == nullptr) GTEST_SKIP() << "no X client library in this program";
  const long long all_before = bench::allocations_so_far();
  const long long driver_before = bench::driver_allocations_so_far();
  const long long window_before = bench::window_system_allocations_so_far();
  void* region = make();
  ASSERT_NE(region, nullptr);
  const long long made = bench::allocations_so_far() - all_before;
  destroy(region);
  EXPECT_GE(made, 1);
  EXPECT_EQ(bench::window_system_allocations_so_far() - window_before, made);
  EXPECT_EQ(bench::driver_allocations_so_far() - driver_before, 0);
}

}  // namespace
}  // namespace vx::desktop::testing
