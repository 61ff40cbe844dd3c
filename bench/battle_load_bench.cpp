// The game step of the battle the desktop's frame-rate benchmark plays
// (`vantorix --bench-frames`), headless: the same load, without drawing, so
// that the game's share of the desktop figure can be followed on its own,
// with the allocations of its frames.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "bench/load/battle_load.hpp"
#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Longer than the load needs to fill the field.
constexpr int kMostFramesToFill = 60 * 30;
// The frames the desktop figure is usually taken over; much longer and the
// trooper wins the battle, after which there is nothing left to play.
constexpr int kMeasuredFrames = 900;

void BM_DesktopBattleLoadFrame(benchmark::State& state) {
  reset_the_variables();
  MemoryStore store;
  World world(1);
  start_application(world, store);
  BattleLoad load(world);
  int frame = 1;
  for (; frame <= kMostFramesToFill && !load.ready(); ++frame) {
    load.before_frame(frame);
    world.step(kFrame);
  }
  if (!load.ready()) {
    state.SkipWithError("the battle load did not fill the field");
    return;
  }
  const long long allocations = allocations_so_far();
  for (auto _ : state) {
    load.before_frame(frame++);
    world.step(kFrame);
  }
  // Drovaks fall and enter all through these frames.
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations_so_far() - allocations) / kMeasuredFrames;
  state.counters["drovaks"] = load.drovaks();
  reset_the_variables();
}
BENCHMARK(BM_DesktopBattleLoadFrame)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

}  // namespace
}  // namespace vx::bench
