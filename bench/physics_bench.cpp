// Cost of a physics step and of path finding on a battle-sized ground:
// 40 x 40 units, 80 walls, 25 Drovaks, 40 projectiles in flight, a trooper.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/navigation.hpp"
#include "platform/physics.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

struct Battle {
  World world{1};
  std::vector<Body*> shots;
  std::vector<NavAgent*> drovaks;
  Object* trooper = nullptr;

  Battle() {
    // A border of 40 wall pieces and 40 crates and pillars inside.
    for (int i = 0; i < 10; ++i) {
      float t = 2 + 4 * static_cast<float>(i);
      wall({t, 0, 0}, {4, 2, 0.5f}, 0);
      wall({t, 0, 40}, {4, 2, 0.5f}, 0);
      wall({0, 0, t}, {0.5f, 2, 4}, 0);
      wall({40, 0, t}, {0.5f, 2, 4}, 0);
    }
    for (int i = 0; i < 40; ++i) {
      float x = 4 + static_cast<float>(i % 8) * 4.5f;
      float z = 5 + static_cast<float>(i / 8) * 7.0f;
      wall({x, 0, z}, {1.5f, 2, 0.6f}, static_cast<float>(i * 37 % 180));
    }
    world.navigation().bake({0, 0, 0}, {40, 0, 40}, 0.5f);

    trooper = &world.create("Trooper");
    trooper->set_local_position({20, 0, 2.5f});
    trooper->add<Body>();
    capsule(*trooper);
    for (int i = 0; i < 25; ++i) {
      Object& o = world.create("Drovak" + std::to_string(i));
      o.set_local_position(
          {2.5f + static_cast<float>(i % 5) * 8, 0, 3.5f + static_cast<float>(i / 5) * 7});
      o.add<Body>().kinematic = true;
      capsule(o);
      auto& agent = o.add<NavAgent>();
      agent.speed = 2;
      agent.stopping_distance = 1;
      drovaks.push_back(&agent);
    }
    for (int i = 0; i < 40; ++i) {
      Object& o = world.create("Shot" + std::to_string(i));
      auto& body = o.add<Body>();
      body.mass = 0.01f;
      o.add<Collider>().radius = 0.1f;
      shots.push_back(&body);
    }
    aim_shots(0);
  }

  void wall(Vec3 at, Vec3 size, float yaw) {
    Object& o = world.create("Wall");
    o.set_local_position(at);
    o.set_local_rotation(Quat::yaw(yaw));
    auto& c = o.add<Collider>();
    c.shape = Collider::Shape::box;
    c.size = size;
  }

  static void capsule(Object& o) {
    auto& c = o.add<Collider>();
    c.shape = Collider::Shape::capsule;
    c.radius = 0.4f;
    c.height = 1.8f;
  }

  // Puts the shots back at the Drovaks, flying outward in all directions.
  void aim_shots(int round) {
    for (std::size_t i = 0; i < shots.size(); ++i) {
      Object& from = drovaks[i % drovaks.size()]->object();
      float angle = static_cast<float>(i * 53 + static_cast<std::size_t>(round) * 17) * kDegToRad;
      shots[i]->object().set_position(from.position() + Vec3{0, 1, 0});
      shots[i]->velocity = Vec3{std::sin(angle), 0, std::cos(angle)} * 5.0f;
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Battle battle;
  PhysicsWorld& physics = battle.world.physics();
  for (int i = 0; i < 100; ++i) physics.step(0.02f);
  int steps = 0, round = 0;
  for (auto _ : state) {
    battle.trooper->get<Body>()->move_position(battle.trooper->position() +
                                               Vec3{0.006f, 0, 0.006f});
    physics.step(0.02f);
    // Two seconds of flight, then the shots are fired again.
    if (++steps % 100 == 0) battle.aim_shots(++round);
  }
  state.counters["colliders"] = 80 + 1 + 25 + 40;
  state.counters["contacts"] = static_cast<double>(physics.contact_count());
}
BENCHMARK(BM_PhysicsStep);

void BM_PathAcrossTheGround(benchmark::State& state) {
  Battle battle;
  Navigation& nav = battle.world.navigation();
  std::vector<Vec3> corners;
  corners.reserve(256);
  int flip = 0;
  for (auto _ : state) {
    // Corner to corner, alternating so nothing is cached between runs.
    bool there = (++flip & 1) != 0;
    nav.find_path(there ? Vec3{1, 0, 1} : Vec3{39, 0, 39}, there ? Vec3{39, 0, 39} : Vec3{1, 0, 1},
                  corners);
    benchmark::DoNotOptimize(corners.data());
  }
  state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_PathAcrossTheGround);

void BM_NavigationStep(benchmark::State& state) {
  // 25 Drovaks chasing a trooper that walks a circle, a destination set
  // every frame as they do.
  Battle battle;
  Navigation& nav = battle.world.navigation();
  int frame = 0;
  for (auto _ : state) {
    float a = static_cast<float>(frame++) * 0.01f;
    Vec3 target{20 + 12 * std::cos(a), 0, 20 + 12 * std::sin(a)};
    for (NavAgent* d : battle.drovaks) d->set_destination(target);
    nav.step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_NavigationStep);

}  // namespace
}  // namespace vx
