// Cost of one battle frame on the real battle screen: 25 Drovaks hunting a
// trooper that circles through their quadrant, walking around the scenery,
// stopping and firing volleys, while the trooper fires without pause and
// rockets, laser shots and Drovak explosions keep every pool busy. Also
// counts the heap allocations of a warm battle frame, which should be none.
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
#include "state/the_variables.hpp"
#include "trooper/pools.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kDrovaks = 25;
constexpr int kWarmFrames = 60 * 30;

// A battle in quadrant 3 with every Drovak on the field at once.
class Battle {
 public:
  Battle() {
    reset_the_variables();
    TheVariables::guide = 0;
    TheVariables::status = "Starting";
    world.instantiate(game_screen());
    for (int i = 0; i < 30; ++i) world.step(kFrame);  // the trooper is placed at 0.2 s
    controller = world.find("GameController")->get<GameController>();
    Object* pooler = world.find_with_tag("pooler");
    rockets = pooler->get<PoolerSquadRocket>();
    lasers = pooler->get<PoolerSquadLaser>();
    explosions = pooler->get<PoolerMarineExplosion>();
    // Drovaks that do not fall, so that the field stays full; a trooper
    // that cannot be hurt, so that the battle never ends.
    TheVariables::trooperstatus = 6;
    // The field is full: the spawn chain goes on trying and brings no more.
    TheVariables::marinecount = TheVariables::marinestotal;
    for (int i = 0; i < kDrovaks; ++i) {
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

void BM_BattleFrame(benchmark::State& state) {
  Battle battle;
  for (int i = 0; i < kWarmFrames; ++i) battle.frame();
  const long long before = bench::allocations_so_far();
  const int counted = 600;
  for (int i = 0; i < counted; ++i) battle.frame();
  const long long allocations = bench::allocations_so_far() - before;
  for (auto _ : state) battle.frame();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / counted;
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
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx
