#include "enemies/hit_receivers.hpp"

#include "enemies/enemy_health.hpp"
#include "platform/object.hpp"
#include "trooper/player_controller.hpp"

namespace vx {

void damage_trooper(Object& trooper, int amount) {
  if (PlayerController* controller = trooper.get<PlayerController>())
    controller->TakeDamage(amount);
}

void damage_drovak(Object& drovak, int amount) {
  if (EnemyHealth* health = drovak.get<EnemyHealth>()) health->TakeDamage(amount);
}

}  // namespace vx
