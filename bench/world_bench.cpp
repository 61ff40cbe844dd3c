// Cost of the engine's frame: hooks, delayed calls and sequences for a
// battle-sized scene, without physics contacts.
#include <benchmark/benchmark.h>

#include "platform/behaviour.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  void fixed_update() override { ++ticks; }
  const Operations& operations() const override {
    static const Operations ops = Operations::of<Ticker>("Ticker", {{"Again", &Ticker::Again}});
    return ops;
  }
  // Books its own next run, so the single call made in BM_Frame keeps one delayed call pending per
  // object.
  void Again() { invoke("Again", 0.5); }
  // Never returns; each pass suspends for a quarter second, so the sequence stays alive for the
  // whole run.
  Sequence Loop() {
    while (true) co_await wait(0.25);
  }
};

void BM_Frame(benchmark::State& state) {
  World world{1};
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Object& o = world.create("T" + std::to_string(i));
    o.tag = i % 4 == 0 ? "Enemy" : "Untagged";
    auto& t = o.add<Ticker>();
    t.Again();
    t.start_sequence(t.Loop());
  }
  // Two game seconds, enough for the 0.5 s calls to come round about four times and the 0.25 s
  // waits about eight before timing starts.
  for (int i = 0; i < 120; ++i) world.step(1.0 / 60.0);
  for (auto _ : state) world.step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(400);

void BM_FindAllWithTag(benchmark::State& state) {
  World world{1};
  // Every fourth object is tagged, so a search has 100 matches among 400.
  for (int i = 0; i < 400; ++i) world.create("O").tag = i % 4 == 0 ? "Enemy" : "Untagged";
  for (auto _ : state) benchmark::DoNotOptimize(world.find_all_with_tag("Enemy"));
}
BENCHMARK(BM_FindAllWithTag);

}  // namespace
}  // namespace vx
