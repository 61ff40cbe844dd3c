#include "content/pickups.hpp"

#include <string>
#include <utility>
#include <vector>

#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"
#include "powerups/health_generator.hpp"
#include "powerups/power_up_generator.hpp"
#include "powerups/power_up_ghost.hpp"
#include "powerups/power_up_health.hpp"
#include "powerups/power_up_health2.hpp"
#include "powerups/power_up_laser.hpp"
#include "powerups/power_up_rocket.hpp"
#include "powerups/power_up_shield.hpp"
#include "powerups/power_up_speed.hpp"

namespace vx {
namespace {

using Mesh = MeshRenderer::Mesh;

// Seconds between the trooper's visit to a generator and its next pickup.
constexpr float kPowerUpCheckTime = 20;
constexpr float kHealthCheckTime = 25;

// A glowing token floating at waist height with a trigger around it; the
// trooper's capsule touches it when walking through.
void pickup_body(Object& root, Mesh mesh, Color color) {
  root.tag = "PowerUp";
  auto& volume = root.add<Collider>();
  volume.shape = Collider::Shape::sphere;
  volume.radius = 0.6f;
  volume.center = {0, 0.8f, 0};
  volume.is_trigger = true;
  auto& look = root.add<MeshRenderer>();
  look.mesh = mesh;
  look.offset = {0, 0.8f, 0};
  look.size = {0.5f, 0.5f, 0.5f};
  look.material->color = color;
  look.material->emissive = true;
}

// `amount_field`, when given, is the pickup's designer value of how much it adds.
template <class Pickup>
Prefab charge_pickup(const char* name, Mesh mesh, Color color, int Pickup::*amount_field = nullptr,
                     int amount = 0) {
  Prefab p;
  p.name = name;
  p.build = [mesh, color, amount_field, amount](Object& root) {
    pickup_body(root, mesh, color);
    auto& pickup = root.add<Pickup>();
    pickup.thesound = "pickup_charge";
    if (amount_field != nullptr) pickup.*amount_field = amount;
  };
  return p;
}

// Pickups lie at the top level, like the ones the generators make; clearing
// the battle zone removes them all when the battle is left.
void place(Object& root, const Prefab& pickup, Vec3 at) {
  root.world().instantiate(pickup, at, Quat{});
}

// A pad on the ground with a trigger volume above it.
template <class Generator>
void generator(Object& root, const char* name, Vec3 at, std::vector<Prefab> pickups,
               float checktime, Color color) {
  Object& o = root.world().create(name, &root);
  o.set_local_position(at);
  auto& pad = o.add<MeshRenderer>();
  pad.mesh = Mesh::cylinder;
  pad.size = {1.6f, 0.05f, 1.6f};
  pad.material->color = color;
  pad.shadow = false;
  auto& volume = o.add<Collider>();
  volume.shape = Collider::Shape::capsule;
  volume.radius = 0.9f;
  volume.height = 2;
  volume.center = {0, 1, 0};
  volume.is_trigger = true;
  auto& g = o.add<Generator>();
  g.PowerUps = std::move(pickups);
  g.checktime = checktime;
}

}  // namespace

Prefab health_pickup() {
  Prefab p;
  p.name = "HealthPickup";
  p.build = [](Object& root) {
    pickup_body(root, Mesh::box, {0.95f, 0.25f, 0.25f, 1});
    auto& pickup = root.add<PowerUpHealth>();
    pickup.Healthval = 25;
    pickup.thesound = "pickup_health";
  };
  return p;
}

Prefab health_charge_pickup() {
  return charge_pickup<PowerUpHealth2>("HealthChargePickup", Mesh::sphere, {0.2f, 0.75f, 0.3f, 1});
}
Prefab shield_pickup() {
  return charge_pickup<PowerUpShield>("ShieldPickup", Mesh::sphere, {0.3f, 0.6f, 1, 1});
}
Prefab speed_pickup() {
  return charge_pickup<PowerUpSpeed>("SpeedPickup", Mesh::cone, {1, 0.85f, 0.2f, 1});
}
Prefab laser_pickup() {
  return charge_pickup<PowerUpLaser>("LaserPickup", Mesh::cylinder, {0, 0.58f, 1, 1},
                                     &PowerUpLaser::Laserval, 10);
}
Prefab rocket_pickup() {
  return charge_pickup<PowerUpRocket>("RocketPickup", Mesh::capsule, {1, 0.58f, 0, 1},
                                      &PowerUpRocket::Rockectval, 1);
}
Prefab ghost_pickup() {
  return charge_pickup<PowerUpGhost>("GhostPickup", Mesh::sphere, {0.75f, 0.75f, 0.9f, 1});
}

void build_pickups(Object& root) {
  // A few lie near the start, off the trooper's first steps.
  place(root, laser_pickup(), {19, 0, 21});
  place(root, health_charge_pickup(), {11, 0, 21});

  const std::vector<Prefab> charges = {health_charge_pickup(), shield_pickup(), speed_pickup(),
                                       laser_pickup(),         rocket_pickup(), ghost_pickup()};
  const Color pad{0.25f, 0.3f, 0.45f, 1};
  const Vec3 corners[4] = {{5, 0, 5}, {35, 0, 5}, {5, 0, 35}, {35, 0, 35}};
  for (int q = 0; q < 4; ++q)
    generator<PowerUpGenerator>(root, ("PowerUpGenerator" + std::to_string(q + 1)).c_str(),
                                corners[q], charges, kPowerUpCheckTime, pad);
  const Color cross{0.45f, 0.2f, 0.2f, 1};
  generator<HealthGenerator>(root, "HealthGenerator1", {20, 0, 3}, {health_pickup()},
                             kHealthCheckTime, cross);
  generator<HealthGenerator>(root, "HealthGenerator2", {20, 0, 37}, {health_pickup()},
                             kHealthCheckTime, cross);
}

}  // namespace vx
