// The projectiles and explosions held by the battle's pools. Shots fly at
// 5 units a second and live until they touch something; the field's outer
// walls make sure every shot does.
//
// The trooper's bullet collides as a solid body and shows a short burst;
// the laser shot is a trigger that vanishes into what it hits; the rocket's
// blast sphere grows after the hit and hurts every Drovak it reaches. A
// normal bullet takes four or five hits to bring down a grunt, a laser shot
// two or three, a rocket one or two. Nothing here makes a new object on a
// hit, so a running battle makes and destroys no projectile.
#include "content/projectiles.hpp"

#include "enemies/destroy_by_contact2.hpp"
#include "enemies/destroy_by_contact3.hpp"
#include "enemies/destroy_by_time2.hpp"
#include "enemies/rocketmanager.hpp"
#include "platform/audio.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

using M = MeshRenderer::Mesh;

constexpr int kSquadBulletImpact = 25;
constexpr int kLaserImpact = 50;
constexpr int kRocketImpact = 100;
constexpr float kRocketBlastRange = 2.5f;
constexpr float kRocketBlastTime = 0.6f;

Object& visual(Object& parent, const char* name, M mesh, Vec3 size, Color color, bool active) {
  Object& o = parent.world().create(name, &parent);
  auto& r = o.add<MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.material->color = color;
  r.material->emissive = true;
  r.shadow = false;
  o.set_active(active);
  return o;
}

// A flying body with a sphere collider; the contact behaviour does the rest.
void flying_body(Object& root, const char* tag, float radius, bool trigger) {
  root.tag = tag;
  auto& body = root.add<Body>();
  body.mass = 0.05f;
  auto& sphere = root.add<Collider>();
  sphere.radius = radius;
  sphere.is_trigger = trigger;
}

// A bullet that bursts on contact: shell visual while it flies, burst after.
Prefab bursting_bullet(const char* name, const char* tag, Color shell, Color burst, int impact,
                       float explosiontime, const char* sound) {
  Prefab p;
  p.name = name;
  p.build = [=](Object& root) {
    flying_body(root, tag, 0.1f, false);
    auto& contact = root.add<DestroyByContact3>();
    contact.bullet = ObjectRef(visual(root, "Shell", M::sphere, {0.2f, 0.2f, 0.2f}, shell, true));
    contact.explosion =
        ObjectRef(visual(root, "Burst", M::sphere, {0.5f, 0.5f, 0.5f}, burst, false));
    contact.explosiontime = explosiontime;
    contact.impact = impact;
    root.add<AudioSource>().clip = sound;
  };
  return p;
}

Prefab drovak_explosion(const char* name, Color core, Color shell, float size, float lifetime) {
  Prefab p;
  p.name = name;
  p.build = [=](Object& root) {
    visual(root, "Core", M::sphere, {size * 0.6f, size * 0.6f, size * 0.6f}, core, true);
    visual(root, "Cloud", M::sphere, {size, size * 0.8f, size}, shell, true)
        .set_local_position({0, 0.4f, 0});
    root.add<AudioSource>().clip = "drovak_explosion";
    root.add<DestroyByTime2>().lifetime = lifetime;
  };
  return p;
}

}  // namespace

Prefab squad_bullet_template() {
  return bursting_bullet("SquadBullet", "playershot", {1, 0.9f, 0.3f, 1}, {1, 0.7f, 0.2f, 1},
                         kSquadBulletImpact, 0.15f, "bullet_hit");
}

Prefab squad_laser_template() {
  Prefab p;
  p.name = "SquadLaser";
  p.build = [](Object& root) {
    flying_body(root, "playershot", 0.12f, true);
    visual(root, "Beam", M::capsule, {0.1f, 0.1f, 0.6f}, {0.3f, 1, 1, 1}, true);
    // No impact effect is copied: nothing is made while a battle runs.
    root.add<DestroyByContact2>().impact = kLaserImpact;
  };
  return p;
}

Prefab squad_rocket_template() {
  Prefab p;
  p.name = "SquadRocket";
  p.build = [](Object& root) {
    flying_body(root, "playershot", rocketmanager::kFlyingRadius, false);
    auto& rocket = root.add<rocketmanager>();
    rocket.bullet = ObjectRef(
        visual(root, "Rocket", M::cylinder, {0.15f, 0.15f, 0.6f}, {1, 0.5f, 0.1f, 1}, true));
    rocket.explosion =
        ObjectRef(visual(root, "Blast", M::sphere, {3, 3, 3}, {1, 0.45f, 0.1f, 1}, false));
    rocket.explosiontime = kRocketBlastTime;
    rocket.impact = kRocketImpact;
    rocket.explosionrange = kRocketBlastRange;
    root.add<AudioSource>().clip = "rocket_blast";
  };
  return p;
}

Prefab marine_bullet_template() {
  // The firing Drovak sets the impact of every shot by its type.
  return bursting_bullet("MarineBullet", "bullet", {1, 0.2f, 0.2f, 1}, {1, 0.4f, 0.3f, 1}, 10, 0.2f,
                         "bullet_hit");
}

Prefab marine_explosion_template() {
  return drovak_explosion("MarineExplosion", {1, 0.85f, 0.3f, 1}, {1, 0.45f, 0.1f, 1}, 1.8f, 1.2f);
}

Prefab marine_explosion_template2() {
  return drovak_explosion("MarineExplosion2", {1, 0.95f, 0.6f, 1}, {0.9f, 0.3f, 0.1f, 1}, 2.2f,
                          1.4f);
}

}  // namespace vx
