// Heap allocations of Drovaks coming and going on the real battle screen:
// what one Drovak costs to make (the template's object tree with its
// components) and to remove, and what a battle frame costs while Drovaks
// fall and fresh ones enter. Every figure is taken after a warm-up, so what
// it counts is what a long battle keeps paying, not a first filling.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "battle/game_controller.hpp"
#include "bench/allocation_counter.hpp"
#include "content/battle_screen.hpp"
#include "enemies/enemy_health.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kDrovaks = 25;
// One Drovak falls every this many frames; it lies for seven seconds
// before it is removed, and a fresh one enters at once.
constexpr int kFallEveryFrames = 30;
// Long enough for every pool, list and recycled block to reach the most a
// battle of this size needs: fallen Drovaks lie 7.3 s, so well past that.
constexpr int kWarmFrames = 60 * 60;
constexpr int kCountedFrames = 60 * 30;
constexpr int kWarmSpawns = 200;
constexpr int kCountedSpawns = 200;

struct Tally {
  long long allocations = 0;
  long long bytes = 0;
  long long frees = 0;
};

// Adds what `work` allocated to `into`.
template <class Work>
void tally(Tally& into, Work&& work) {
  const long long allocations = bench::allocations_so_far();
  const long long bytes = bench::allocated_bytes_so_far();
  const long long frees = bench::frees_so_far();
  work();
  into.allocations += bench::allocations_so_far() - allocations;
  into.bytes += bench::allocated_bytes_so_far() - bytes;
  into.frees += bench::frees_so_far() - frees;
}

// The battle screen in quadrant 3 with a trooper that cannot be hurt and
// a Drovak total no battle reaches, so the battle never ends, and the
// battle's own spawning held off: the
// benchmark brings the Drovaks itself, copies of quadrant 3's templates.
class Battle {
 public:
  Battle() {
    reset_the_variables();
    TheVariables::guide = 0;
    TheVariables::status = battle_status::kStarting;
    world.instantiate(game_screen());
    for (int i = 0; i < 30; ++i) world.step(kFrame);  // the trooper is placed at 0.2 s
    types_ = &world.find("GameController")->get<GameController>()->enemies3;
    TheVariables::trooperstatus = trooper_status::kCannotBeHit;
    // More Drovaks than any battle could fell, so that it is never won;
    // the spawn chain finds them all entered and brings none of its own.
    TheVariables::marinestotal = 1 << 30;
    TheVariables::marinecount = TheVariables::marinestotal;
  }
  ~Battle() { reset_the_variables(); }
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  // A fresh Drovak on a ring around the middle of the quadrant; it cannot
  // fall unless the benchmark fells it.
  Object& spawn() {
    const float a = static_cast<float>(spawned_) * 2.39996f;  // golden angle
    const Vec3 at{12 + 7 * std::cos(a), 0, 30 + 7 * std::sin(a)};
    const Prefab& type = (*types_)[static_cast<std::size_t>(spawned_) % types_->size()];
    ++spawned_;
    Object& d = world.instantiate(type, at, Quat{});
    d.get<EnemyHealth>()->currentHealth = 1 << 30;
    return d;
  }

  // The trooper walks a circle through the Drovaks, firing without pause.
  void frame() {
    ++frames_;
    Object* trooper = world.find_with_tag("Player");
    const float a = static_cast<float>(frames_) * 0.003f;
    trooper->set_position({12 + 5 * std::cos(a), 0, 30 + 5 * std::sin(a)});
    trooper->set_rotation(Quat::yaw(static_cast<float>(frames_) * 1.5f));
    world.input().set_fire_source(true);
    world.step(kFrame);
  }

  World world{3};

 private:
  const std::vector<Prefab>* types_ = nullptr;
  int spawned_ = 0;
  long frames_ = 0;
};

// One Drovak made, playing its first frame, and removed, over and over;
// making and removing happen between frames, the way a screen builds and
// leaves, so each is counted on its own.
void BM_DrovakSpawnAndDestroy(benchmark::State& state) {
  Battle battle;
  auto cycle = [&](Tally* spawn, Tally* first_frame, Tally* destroy) {
    Tally ignored;
    Object* d = nullptr;
    tally(spawn != nullptr ? *spawn : ignored, [&] { d = &battle.spawn(); });
    tally(first_frame != nullptr ? *first_frame : ignored, [&] { battle.frame(); });
    tally(destroy != nullptr ? *destroy : ignored, [&] { battle.world.destroy(*d); });
  };
  for (int i = 0; i < kWarmSpawns; ++i) cycle(nullptr, nullptr, nullptr);
  Tally spawn, first_frame, destroy;
  for (int i = 0; i < kCountedSpawns; ++i) cycle(&spawn, &first_frame, &destroy);
  for (auto _ : state) cycle(nullptr, nullptr, nullptr);
  const auto per = [](long long total) { return static_cast<double>(total) / kCountedSpawns; };
  state.counters["allocs_per_spawn"] = per(spawn.allocations);
  state.counters["bytes_per_spawn"] = per(spawn.bytes);
  state.counters["allocs_per_first_frame"] = per(first_frame.allocations);
  state.counters["allocs_per_destroy"] = per(destroy.allocations);
  state.counters["bytes_per_destroy"] = per(destroy.bytes);
  state.counters["frees_per_destroy"] = per(destroy.frees);
}
BENCHMARK(BM_DrovakSpawnAndDestroy)->Unit(benchmark::kMicrosecond);

// A battle frame with 25 Drovaks on the field while one falls every half
// second: it lies, is removed, and a fresh one takes its place, so every
// frame has its share of making, falling and removing Drovaks.
class RespawningBattle {
 public:
  RespawningBattle() {
    for (int i = 0; i < kDrovaks; ++i) standing_.push_back(ObjectRef(battle.spawn()));
  }

  void frame() {
    ++frames_;
    if (frames_ % kFallEveryFrames == 0 && !standing_.empty()) {
      // The longest standing goes down; the next frame a fresh one enters.
      if (Object* d = standing_.front().get()) {
        EnemyHealth* health = d->get<EnemyHealth>();
        health->TakeDamage(health->currentHealth + 100);
      }
      standing_.erase(standing_.begin());
      ++fallen_;
    }
    while (static_cast<int>(standing_.size()) < kDrovaks)
      standing_.push_back(ObjectRef(battle.spawn()));
    battle.frame();
  }

  int fallen() const { return fallen_; }

 private:
  Battle battle;
  std::vector<ObjectRef> standing_;  // in the order they entered
  long frames_ = 0;
  int fallen_ = 0;
};

void BM_BattleFrameWithRespawns(benchmark::State& state) {
  RespawningBattle battle;
  for (int i = 0; i < kWarmFrames; ++i) battle.frame();
  const int fallen_before = battle.fallen();
  Tally counted;
  tally(counted, [&] {
    for (int i = 0; i < kCountedFrames; ++i) battle.frame();
  });
  const int fallen = battle.fallen() - fallen_before;
  for (auto _ : state) battle.frame();
  state.counters["allocs_per_frame"] = static_cast<double>(counted.allocations) / kCountedFrames;
  state.counters["bytes_per_frame"] = static_cast<double>(counted.bytes) / kCountedFrames;
  state.counters["frees_per_frame"] = static_cast<double>(counted.frees) / kCountedFrames;
  state.counters["allocs_per_respawn"] =
      fallen > 0 ? static_cast<double>(counted.allocations) / fallen : 0;
  state.counters["respawns"] = fallen;
}
BENCHMARK(BM_BattleFrameWithRespawns)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx
