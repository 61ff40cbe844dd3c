// Cost of one battle frame on the real battle screen: 25, 50 or 100 Drovaks
// hunting a trooper that circles through their quadrant, walking around the
// scenery, stopping and firing volleys, while the trooper fires without
// pause and rockets, laser shots and Drovak explosions keep every pool busy.
// Also counts the heap allocations of a battle frame, which should be none:
// once after a short warm-up, and once after the pools have settled.
#include <benchmark/benchmark.h>

#include <cmath>

#include "battle/game_controller.hpp"
#include "bench/allocation_counter.hpp"
#include "content/battle_screen.hpp"
#include "enemies/destroy_by_time2.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_health.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"
#include "trooper/pools.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmFrames = 60 * 30;
constexpr int kCountedFrames = 600;
// The pools have settled when no allocation happened for this many frames
// (ten game minutes); a battle that does not settle within an hour of game
// time is reported as such.
constexpr int kSettledFrames = 60 * 60 * 10;
constexpr int kMostFramesToSettle = 60 * 60 * 60;

// A battle in quadrant 3 with every Drovak on the field at once.
class Battle {
 public:
  explicit Battle(int drovaks) {
    reset_the_variables();
    TheVariables::guide = 0;
    TheVariables::status = battle_status::kStarting;
    world.instantiate(game_screen());
    for (int i = 0; i < 30; ++i) world.step(kFrame);  // the trooper is placed at 0.2 s
    controller = world.find("GameController")->get<GameController>();
    Object* pooler = world.find_with_tag("pooler");
    rockets = pooler->get<PoolerSquadRocket>();
    lasers = pooler->get<PoolerSquadLaser>();
    explosions = pooler->get<PoolerMarineExplosion>();
    // Drovaks that do not fall, so that the field stays full; a trooper
    // that cannot be hurt, so that the battle never ends.
    TheVariables::trooperstatus = trooper_status::kCannotBeHit;
    // The field is full: the spawn chain goes on trying and brings no more.
    TheVariables::marinecount = TheVariables::marinestotal;
    for (int i = 0; i < drovaks; ++i) {
      const auto& types = controller->enemies3;
      const float a = static_cast<float>(i) * 0.7f;
      Vec3 at{12 + 7 * std::cos(a), 0, 30 + 7 * std::sin(a)};
      Object& d = world.instantiate(types[static_cast<std::size_t>(i) % types.size()], at, Quat{});
      d.get<EnemyHealth>()->currentHealth = 1 << 30;
    }
  }

  void frame() {
    ++frames_;
    Object* trooper = world.find_with_tag("Player");
    const float a = static_cast<float>(frames_) * 0.003f;  // about 1 unit a second
    // Clear of the pickup generators, whose fresh pickups are no frame's work.
    trooper->set_position({12 + 5 * std::cos(a), 0, 30 + 5 * std::sin(a)});
    trooper->set_rotation(Quat::yaw(static_cast<float>(frames_) * 1.5f));
    world.input().set_fire_source(true);
    if (frames_ % 20 == 0) launch(rockets->GetSquadRocketObject(), *trooper);
    if (frames_ % 7 == 0) launch(lasers->GetSquadLaserObject(), *trooper);
    if (frames_ % 45 == 0) {
      if (Object* blast = explosions->GetMarineExplosionObject()) {
        blast->set_position(trooper->position() + Vec3{2, 0, 0});
        blast->set_active(true);
        blast->get<DestroyByTime2>()->turnoff();
      }
    }
    world.step(kFrame);
  }

  World world{3};

 private:
  static void launch(Object* shot, const Object& from) {
    if (shot == nullptr) return;
    shot->set_position(from.position() + from.forward() * 0.9f + Vec3{0, 1.1f, 0});
    shot->set_rotation(from.rotation());
    shot->set_active(true);
    shot->get<Body>()->velocity = from.forward() * 5;
  }

  GameController* controller = nullptr;
  PoolerSquadRocket* rockets = nullptr;
  PoolerSquadLaser* lasers = nullptr;
  PoolerMarineExplosion* explosions = nullptr;
  long frames_ = 0;
};

// Allocations per frame over the next counted frames.
double allocations_per_frame(Battle& battle) {
  const long long before = bench::allocations_so_far();
  for (int i = 0; i < kCountedFrames; ++i) battle.frame();
  return static_cast<double>(bench::allocations_so_far() - before) / kCountedFrames;
}

void BM_BattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmFrames; ++i) battle.frame();
  const double allocations = allocations_per_frame(battle);
  for (auto _ : state) battle.frame();
  state.counters["allocs_per_frame"] = allocations;
  // How busy the Drovaks were: shots (one sound each) per second of play,
  // and how many walk at the end.
  long long shots = 0;
  int walking = 0;
  for (Object* o : battle.world.objects()) {
    if (const auto* d = o->get<EnemyController>()) {
      shots += d->audio->play_count();
      if (d->enemyaction == EnemyController::kWalking) ++walking;
    }
  }
  state.counters["drovak_shots_per_s"] = static_cast<double>(shots) / battle.world.time().time;
  state.counters["drovaks_walking"] = walking;
  state.counters["contacts"] = static_cast<double>(battle.world.physics().contact_count());
}
BENCHMARK(BM_BattleFrame)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
// The same frames, always as many: the same battle every run, so that an
// instruction count (scripts/frame-instructions.sh) compares builds exactly.
BENCHMARK(BM_BattleFrame)
    ->Name("BM_BattleFrameCounted")
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// Allocations of a steady battle frame with 25 Drovaks: after the short
// warm-up, and after the battle ran until no pool grew for ten game
// minutes. The timed loop is one frame; the figures are the counters.
void BM_BattleFrameAllocations(benchmark::State& state) {
  Battle battle(25);
  for (int i = 0; i < kWarmFrames; ++i) battle.frame();
  const double after_warm_up = allocations_per_frame(battle);
  int played = kWarmFrames + kCountedFrames;
  int quiet = 0;
  while (quiet < kSettledFrames && played < kMostFramesToSettle) {
    const long long before = bench::allocations_so_far();
    battle.frame();
    ++played;
    quiet = bench::allocations_so_far() == before ? quiet + 1 : 0;
  }
  const int settled_at = played - quiet;
  const double settled = allocations_per_frame(battle);
  for (auto _ : state) battle.frame();
  state.counters["allocs_per_frame_after_warm_up"] = after_warm_up;
  state.counters["allocs_per_frame_settled"] = settled;
  state.counters["last_allocation_at_frame"] = settled_at;
  state.counters["settled"] = quiet >= kSettledFrames ? 1 : 0;
}
BENCHMARK(BM_BattleFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
}  // namespace vx
