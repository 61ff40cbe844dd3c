/*
 * Adds Rockectval to the shared rocket count once pickup_taken accepts the contact, shows the
 * capped total in RocketTxt, then destroys the pickup.
 */
#include "powerups/power_up_rocket.hpp"

#include "powerups/pickup_touch.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& PowerUpRocket::operations() const {
  static const Operations ops = Operations::of<PowerUpRocket>("PowerUpRocket", {});
  return ops;
}

void PowerUpRocket::trigger_entered(Collider& other) {
  if (!pickup_taken(object(), other, thesound)) return;
  raise_charges(object(), TheVariables::rocket, Rockectval, "RocketTxt", text);
  use_up(object());
}

}  // namespace vx
