/*
 * Stores a health charge instead of healing on contact: the shared count rises by one, HealthTxt
 * is refreshed, then the pickup is destroyed.
 */
#include "powerups/power_up_health2.hpp"

#include "powerups/pickup_touch.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& PowerUpHealth2::operations() const {
  static const Operations ops = Operations::of<PowerUpHealth2>("PowerUpHealth2", {});
  return ops;
}

void PowerUpHealth2::trigger_entered(Collider& other) {
  if (!pickup_taken(object(), other, thesound)) return;
  raise_charges(object(), TheVariables::health, 1, "HealthTxt", text);
  use_up(object());
}

}  // namespace vx
