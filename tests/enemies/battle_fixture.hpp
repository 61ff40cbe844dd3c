#pragma once
// A small battle for the Drovak tests: a fresh record with the battle
// running, the pooler with the Drovak bullet and explosion pools, the two
// kill counters, and helpers to place a trooper and Drovaks on an open field.

#include <gtest/gtest.h>

#include <string>

#include "content/drovaks.hpp"
#include "content/projectiles.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_health.hpp"
#include "platform/navigation.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"
#include "trooper/pools.hpp"

namespace vx::testing {

inline constexpr double kFrame = 1.0 / 60.0;

class BattleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    TheVariables::status = battle_status::kPlaying;
    Object& pooler = world.create("Pooler");
    pooler.tag = "pooler";
    bullets = &pooler.add<PoolerMarineBullet>();
    bullets->MarineBulletObject = marine_bullet_template();
    explosions = &pooler.add<PoolerMarineExplosion>();
    explosions->MarineExplosionObject = marine_explosion_template();
    explosions->MarineExplosionObject2 = marine_explosion_template2();
    destroyed_text = &world.create("DestroyCounter").add<Text>();
    left_text = &world.create("ActiveCounter").add<Text>();
    world.navigation().bake({0, 0, 0}, {40, 0, 40}, 0.5f);
  }
  void TearDown() override { reset_the_variables(); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  // Steps until `seconds` of game time have passed since the call (the
  // first frame at or after that time).
  void run_for(double seconds) { run_until(world.time().time + seconds); }
  void run_until(double time) {
    while (world.time().time < time - 1e-9) world.step(kFrame);
  }

  // A trooper with its real controller, so hits reach PlayerController.
  Object& trooper(Vec3 at) {
    Object& t = world.create("Trooper");
    t.tag = "Player";
    t.set_position(at);
    t.add<Body>().mass = 70;
    auto& capsule = t.add<Collider>();
    capsule.shape = Collider::Shape::capsule;
    capsule.radius = 0.35f;
    capsule.height = 1.9f;
    capsule.center = {0, 0.95f, 0};
    t.add<PlayerController>();
    return t;
  }

  // Drovaks of quadrant 1, guarding a little more than (0, 20) x (0, 20);
  // grunts are type 1.
  static DrovakDesign grunt() { return drovak_designs(1)[0]; }
  static DrovakDesign scout() { return drovak_designs(1)[1]; }

  Object& drovak(Vec3 at, DrovakDesign design = grunt()) {
    return world.instantiate(drovak_template(design), at, Quat{});
  }

  // Switches a Drovak's mind off so that a test aims and fires by hand; its
  // agent stands.
  static void hold(Object& drovak) {
    drovak.get<EnemyController>()->enabled = false;
    drovak.get<NavAgent>()->stop();
  }

  World world{11};
  PoolerMarineBullet* bullets = nullptr;
  PoolerMarineExplosion* explosions = nullptr;
  Text* destroyed_text = nullptr;
  Text* left_text = nullptr;
};

inline int active_count(const std::vector<ObjectRef>& copies) {
  int n = 0;
  for (const ObjectRef& r : copies)
    if (r && r->active_self()) ++n;
  return n;
}

}  // namespace vx::testing
