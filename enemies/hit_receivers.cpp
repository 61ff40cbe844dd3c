/*
 * Resolves a collision to the object it touched, and passes damage to the receiver component on an
 * object.
 */
#include "enemies/hit_receivers.hpp"

#include "enemies/enemy_health.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "trooper/player_controller.hpp"

namespace vx {

Object* contact_party(const Collision& collision) {
  // The collider's object comes first because callers such as rocketmanager decide by its tag.
  if (collision.other_collider != nullptr) return &collision.other_collider->object();
  return collision.other;
}

void damage_trooper(Object& trooper, int amount) {
  if (PlayerController* controller = trooper.get<PlayerController>())
    controller->TakeDamage(amount);
}

void damage_drovak(Object& drovak, int amount) {
  if (EnemyHealth* health = drovak.get<EnemyHealth>()) health->TakeDamage(amount);
}

}  // namespace vx
