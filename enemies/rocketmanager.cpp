#include "enemies/rocketmanager.hpp"

#include "enemies/hit_receivers.hpp"
#include "platform/audio.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

void set_active(const ObjectRef& part, bool active) {
  if (Object* o = part.get()) o->set_active(active);
}

}  // namespace

const Operations& rocketmanager::operations() const {
  static const Operations ops = Operations::of<rocketmanager>(
      "rocketmanager", {{"resetbullet", &rocketmanager::resetbullet}});
  return ops;
}

void rocketmanager::collision_entered(const Collision& collision) {
  Object* hit_party = contact_party(collision);
  if (hit_party == nullptr) return;
  Object& hit = *hit_party;
  if (hit.tag == "PowerUp" || hit.tag == "shield" || hit.tag == "Player") return;
  if (status == 0) {
    if (AudioSource* sound = object().get<AudioSource>()) sound->play();
    if (Body* body = object().get<Body>()) body->velocity = {};
    // The blast only reaches: growing, it must neither be pushed out of the
    // scenery or the Drovaks it engulfs nor shove the trooper, so from now
    // on its sphere overlaps instead of colliding.
    if (Collider* sphere = object().get<Collider>()) sphere->is_trigger = true;
    set_active(bullet, false);
    set_active(explosion, true);
    invoke("resetbullet", explosiontime);
    status = 1;
  }
  if (hit.tag == "Enemy") damage_drovak(hit, impact);
}

void rocketmanager::trigger_entered(Collider& other) {
  // Another volume (a zone, a pickup's pad) is no body the blast reaches.
  if (status != 1 || other.is_trigger) return;
  Object& hit = other.object();
  if (hit.tag == "Enemy") damage_drovak(hit, impact);
}

void rocketmanager::update() {
  if (status != 1 || explosiontime <= 0) return;
  if (Collider* sphere = object().get<Collider>())
    sphere->radius += explosionrange / explosiontime * world().time().delta;
}

void rocketmanager::resetbullet() {
  status = 0;
  if (Collider* sphere = object().get<Collider>()) {
    sphere->radius = kFlyingRadius;
    sphere->is_trigger = false;
  }
  set_active(explosion, false);
  set_active(bullet, true);
  object().set_active(false);
}

}  // namespace vx
