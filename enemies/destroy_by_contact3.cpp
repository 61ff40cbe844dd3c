#include "enemies/destroy_by_contact3.hpp"

#include "enemies/hit_receivers.hpp"
#include "platform/audio.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"

namespace vx {
namespace {

constexpr double kTurnoffDelay = 3.0;

void set_active(const ObjectRef& part, bool active) {
  if (Object* o = part.get()) o->set_active(active);
}

}  // namespace

const Operations& DestroyByContact3::operations() const {
  static const Operations ops = Operations::of<DestroyByContact3>(
      "DestroyByContact3",
      {{"turnoff", &DestroyByContact3::turnoff}, {"resetbullet", &DestroyByContact3::resetbullet}});
  return ops;
}

void DestroyByContact3::collision_entered(const Collision& collision) {
  Object* hit_party = contact_party(collision);
  if (burst_ || hit_party == nullptr) return;
  Object& hit = *hit_party;
  const std::string& own = object().tag;
  // The trooper's own shots never hurt it: they pass it and its shield.
  if (own == "playershot" && (hit.tag == "shield" || hit.tag == "Player")) return;
  if (own == "bullet" && hit.tag == "Enemy") {
    // Bursts in flight: it keeps its velocity, hurts nobody, stays silent.
    burst();
    return;
  }
  if (hit.tag == "PowerUp") return;
  if (Body* body = object().get<Body>()) body->velocity = {};
  burst();
  if (hit.tag == "Player") {
    if (TheVariables::trooperstatus != trooper_status::kCannotBeHit) damage_trooper(hit, impact);
  } else if (hit.tag == "Enemy") {
    damage_drovak(hit, impact);
  }
  if (AudioSource* sound = object().get<AudioSource>()) sound->play();
}

void DestroyByContact3::burst() {
  burst_ = true;
  set_active(bullet, false);
  set_active(explosion, true);
  invoke("resetbullet", explosiontime);
}

void DestroyByContact3::turnoff() { invoke("resetbullet", kTurnoffDelay); }

void DestroyByContact3::resetbullet() {
  // Back in the pool: a reset still pending from this flight must not cut
  // the next flight short.
  cancel_invoke("resetbullet");
  burst_ = false;
  set_active(explosion, false);
  set_active(bullet, true);
  object().set_active(false);
}

}  // namespace vx
