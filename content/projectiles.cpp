// First projectile templates: plain shapes with a body. The Drovak work
// replaces them with the contact behaviours and tuned values.
#include "content/projectiles.hpp"

#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

Prefab shot(const char* name, const char* tag, Color color, float radius) {
  Prefab p;
  p.name = name;
  p.build = [tag, color, radius](Object& root) {
    root.tag = tag;
    auto& body = root.add<Body>();
    body.kinematic = true;
    auto& col = root.add<Collider>();
    col.radius = radius;
    col.is_trigger = true;
    auto& mesh = root.add<MeshRenderer>();
    mesh.mesh = MeshRenderer::Mesh::sphere;
    mesh.size = {radius * 2, radius * 2, radius * 2};
    mesh.material->color = color;
    mesh.material->emissive = true;
  };
  return p;
}

}  // namespace

Prefab squad_bullet_template() {
  return shot("SquadBullet", "playershot", {1, 0.9f, 0.3f, 1}, 0.1f);
}
Prefab squad_laser_template() { return shot("SquadLaser", "playershot", {0.3f, 1, 1, 1}, 0.1f); }
Prefab squad_rocket_template() {
  return shot("SquadRocket", "playershot", {1, 0.5f, 0.1f, 1}, 0.3f);
}
Prefab marine_bullet_template() { return shot("MarineBullet", "bullet", {1, 0.2f, 0.2f, 1}, 0.1f); }
Prefab marine_explosion_template() {
  return shot("MarineExplosion", "Untagged", {1, 0.6f, 0.1f, 1}, 0.8f);
}
Prefab marine_explosion_template2() {
  return shot("MarineExplosion2", "Untagged", {1, 0.3f, 0.1f, 1}, 0.8f);
}

}  // namespace vx
