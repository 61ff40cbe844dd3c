#include "enemies/destroy_by_contact2.hpp"

#include "enemies/hit_receivers.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/world.hpp"

namespace vx {

void DestroyByContact2::trigger_entered(Collider& other) {
  // Another volume (a zone, a generator's pad) is no body entering: the
  // shot flies through it.
  if (other.is_trigger) return;
  Object& hit = other.object();
  // The trooper's own shots fly through it and its shield: a trooper that
  // outruns its shots must not run into them.
  if (object().tag == "playershot" && (hit.tag == "shield" || hit.tag == "Player")) return;
  if (hit.tag == "PowerUp") return;
  if (explosion) world().instantiate(explosion, object().position(), object().rotation());
  // The trooper's controller itself ignores hits while it cannot be hit.
  if (hit.tag == "Player") {
    damage_trooper(hit, impact);
  } else if (hit.tag == "Enemy") {
    damage_drovak(hit, impact);
  }
  object().set_active(false);
}

}  // namespace vx
