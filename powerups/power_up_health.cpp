/*
 * Heals on contact by passing negative damage to the PlayerController of the entering object.
 */
#include "powerups/power_up_health.hpp"

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "powerups/pickup_touch.hpp"
#include "trooper/player_controller.hpp"

namespace vx {

const Operations& PowerUpHealth::operations() const {
  static const Operations ops = Operations::of<PowerUpHealth>("PowerUpHealth", {});
  return ops;
}

void PowerUpHealth::trigger_entered(Collider& other) {
  if (!pickup_taken(object(), other, thesound)) return;
  // A Healthval of 25 becomes TakeDamage(-25); without a PlayerController the pickup still goes.
  if (auto* trooper = other.object().get<PlayerController>()) trooper->TakeDamage(-Healthval);
  use_up(object());
}

}  // namespace vx
