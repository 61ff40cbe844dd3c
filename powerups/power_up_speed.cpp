/*
 * Turns the player's contact into one more shared speed charge, shown in SpeedTxt; the trooper's
 * speed itself is left unchanged here.
 */
#include "powerups/power_up_speed.hpp"

#include "powerups/pickup_touch.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& PowerUpSpeed::operations() const {
  static const Operations ops = Operations::of<PowerUpSpeed>("PowerUpSpeed", {});
  return ops;
}

void PowerUpSpeed::trigger_entered(Collider& other) {
  if (!pickup_taken(object(), other, thesound)) return;
  raise_charges(object(), TheVariables::speed, 1, "SpeedTxt", text);
  use_up(object());
}

}  // namespace vx
