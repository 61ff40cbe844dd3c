// Game seconds the simulator plays per wall-clock second, on one thread, in
// a battle where Drovaks hunt the trooper. Build with the release preset.
#include <benchmark/benchmark.h>

#include <ostream>

#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/world.hpp"
#include "script/event_writer.hpp"
#include "script/script_runner.hpp"
#include "state/the_variables.hpp"

namespace vx::sim {
namespace {

// Into a battle without the guide, the trooper walking and firing, until
// Drovaks are on the field.
constexpr const char* kSetUp =
    "wait 1.1\n"
    "set guide 0\n"
    "screen game\n"
    "until status == \"Playing\" within 2\n"
    "stick move 0.6 0.8\n"
    "stick shoot 0 1\n"
    "until count(tag=Enemy) >= 2 within 60\n";

void BM_BattleGameSecondsPerWallSecond(benchmark::State& state) {
  reset_the_variables();
  MemoryStore store;
  World world(1);
  std::ostream discard(nullptr);
  EventWriter events(world, discard);
  events.listen();
  start_application(world, store);

  ScriptError error;
  ScriptRunner runner(world, *parse_script(kSetUp, &error), events, 60);
  while (true) {
    runner.before_frame();
    if (runner.finished()) break;
    world.step(1.0 / 60.0);
    runner.after_frame();
    if (runner.finished()) break;
  }
  if (runner.exit_code() != kExitPassed) {
    state.SkipWithError("no Drovak entered the battle within a minute");
    return;
  }

  for (auto _ : state) {
    // The trooper is healed every game second so the hunt goes on for as
    // long as the benchmark runs.
    TheVariables::life = 100;
    for (int frame = 0; frame < 60; ++frame) world.step(1.0 / 60.0);
  }
  state.counters["game_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drovaks"] = static_cast<double>(world.find_all_with_tag("Enemy").size());
  reset_the_variables();
}
BENCHMARK(BM_BattleGameSecondsPerWallSecond)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx::sim
