// Drovak types. Grunts (type 1 everywhere) hit hardest with 15-point
// bullets; scouts are quick and frail and chase a little past their
// quadrant; the heavy of the last quadrant is slow and tough and guards its
// quadrant alone. Quadrants 3 (where a battle starts) and 1 are a little
// gentler than 2 and 4.
#include "content/drovaks.hpp"

#include <string>

#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_health.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/navigation.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

using M = MeshRenderer::Mesh;

constexpr float kBodyRadius = 0.35f;
constexpr float kBodyHeight = 1.8f;

// Quadrant q's square, widened by `reach` on every side.
void zone_of(int q, float reach, DrovakDesign& d) {
  const float x0 = (q == 2 || q == 4) ? 20.0f : 0.0f;
  const float z0 = (q == 3 || q == 4) ? 20.0f : 0.0f;
  d.minX = x0 - reach;
  d.maxX = x0 + 20 + reach;
  d.minZ = z0 - reach;
  d.maxZ = z0 + 20 + reach;
}

DrovakDesign design(const char* name, int id, int q, float reach, float speed, float firerate,
                    int health, int look) {
  DrovakDesign d{name, id, q, 0, 0, 0, 0, speed, firerate, health, look};
  zone_of(q, reach, d);
  return d;
}

Color quadrant_accent(int q) {
  switch (q) {
    case 1:
      return {0.9f, 0.75f, 0.2f, 1};
    case 2:
      return {0.85f, 0.3f, 0.25f, 1};
    case 3:
      return {0.3f, 0.7f, 0.9f, 1};
    default:
      return {0.75f, 0.35f, 0.85f, 1};
  }
}

void part(Object& root, const char* name, M mesh, Vec3 offset, Vec3 size, Color color) {
  Object& o = root.world().create(name, &root);
  o.set_local_position(offset);
  auto& r = o.add<MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.material->color = color;
}

void add_parts(Object& root, const DrovakDesign& d) {
  const Color steel{0.35f, 0.37f, 0.4f, 1};
  const Color dark{0.15f, 0.15f, 0.17f, 1};
  const Color eye{1, 0.15f, 0.1f, 1};
  const Color accent = quadrant_accent(d.zone);
  switch (d.look) {
    case 1:  // scout: slim, on one wheel-like leg, long single barrel
      part(root, "Leg", M::cylinder, {0, 0.4f, 0}, {0.25f, 0.8f, 0.25f}, dark);
      part(root, "Body", M::capsule, {0, 1.15f, 0}, {0.5f, 0.8f, 0.5f}, accent);
      part(root, "Eye", M::sphere, {0, 1.5f, 0.2f}, {0.18f, 0.18f, 0.18f}, eye);
      part(root, "Gun", M::box, {0.15f, 1.1f, 0.35f}, {0.08f, 0.08f, 0.6f}, dark);
      break;
    case 2:  // heavy: broad box hull, two barrels, shoulder plates
      part(root, "Legs", M::box, {0, 0.4f, 0}, {0.7f, 0.8f, 0.45f}, dark);
      part(root, "Hull", M::box, {0, 1.2f, 0}, {0.8f, 0.8f, 0.6f}, steel);
      part(root, "Plates", M::box, {0, 1.6f, 0}, {1.0f, 0.15f, 0.5f}, accent);
      part(root, "Eye", M::box, {0, 1.35f, 0.31f}, {0.4f, 0.08f, 0.04f}, eye);
      part(root, "Gun", M::box, {0.3f, 1.1f, 0.4f}, {0.12f, 0.12f, 0.6f}, dark);
      part(root, "Gun2", M::box, {-0.3f, 1.1f, 0.4f}, {0.12f, 0.12f, 0.6f}, dark);
      break;
    default:  // grunt: two legs, round torso, a visor band
      part(root, "LegL", M::box, {0.15f, 0.4f, 0}, {0.18f, 0.8f, 0.2f}, dark);
      part(root, "LegR", M::box, {-0.15f, 0.4f, 0}, {0.18f, 0.8f, 0.2f}, dark);
      part(root, "Torso", M::sphere, {0, 1.2f, 0}, {0.65f, 0.65f, 0.55f}, steel);
      part(root, "Visor", M::box, {0, 1.35f, 0.25f}, {0.4f, 0.1f, 0.08f}, accent);
      part(root, "Gun", M::box, {0.15f, 1.1f, 0.35f}, {0.1f, 0.1f, 0.5f}, dark);
      break;
  }
}

}  // namespace

std::vector<DrovakDesign> drovak_designs(int quadrant) {
  // name, type, quadrant, reach past the quadrant, speed, fire rate, health, look
  switch (quadrant) {
    case 1:
      return {design("Grunt", 1, 1, 1, 2.2f, 2.0f, 110, 0),
              design("Scout", 2, 1, 4, 3.0f, 1.7f, 60, 1)};
    case 2:
      return {design("Grunt", 1, 2, 1, 2.3f, 1.9f, 120, 0),
              design("Scout", 2, 2, 4, 3.2f, 1.6f, 70, 1)};
    case 3:
      return {design("Grunt", 1, 3, 1, 2.0f, 2.2f, 100, 0),
              design("Scout", 2, 3, 4, 2.8f, 1.8f, 60, 1)};
    default:
      return {design("Grunt", 1, 4, 1, 2.4f, 1.8f, 120, 0),
              design("Scout", 2, 4, 4, 3.3f, 1.5f, 70, 1),
              design("Heavy", 3, 4, 0, 1.6f, 2.2f, 200, 2)};
  }
}

Prefab drovak_template(const DrovakDesign& d) {
  Prefab p;
  p.name = std::string("Drovak") + d.name + std::to_string(d.zone);
  p.build = [d](Object& root) {
    root.tag = "Enemy";
    add_parts(root, d);
    Object& muzzle = root.world().create("Muzzle", &root);
    muzzle.set_local_position({0.15f, 1.1f, 0.7f});

    auto& agent = root.add<NavAgent>();
    agent.radius = 0.4f;
    agent.angular_speed = 540;
    auto& body = root.add<Body>();
    body.kinematic = true;  // moved by its agent, never pushed
    auto& capsule = root.add<Collider>();
    capsule.shape = Collider::Shape::capsule;
    capsule.radius = kBodyRadius;
    capsule.height = kBodyHeight;
    capsule.center = {0, kBodyHeight / 2, 0};
    root.add<Animator>();
    root.add<AudioSource>().clip = "drovak_shot";

    auto& health = root.add<EnemyHealth>();
    health.startingHealth = d.health;
    health.deathClip = "drovak_down";

    auto& mind = root.add<EnemyController>();
    mind.firerate = d.firerate;
    mind.speed = d.speed;
    mind.gunPosition = ObjectRef(muzzle);
    mind.minX = d.minX;
    mind.maxX = d.maxX;
    mind.minZ = d.minZ;
    mind.maxZ = d.maxZ;
    mind.zone = d.zone;
    mind.id = d.id;
  };
  return p;
}

std::vector<Prefab> drovak_templates(int quadrant) {
  std::vector<Prefab> list;
  for (const DrovakDesign& d : drovak_designs(quadrant)) list.push_back(drovak_template(d));
  return list;
}

}  // namespace vx
