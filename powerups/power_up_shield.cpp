/*
 * Turns the player's contact into one more shared shield charge, shown in ShieldTxt; the shield
 * itself is not raised here, only stored.
 */
#include "powerups/power_up_shield.hpp"

#include "powerups/pickup_touch.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& PowerUpShield::operations() const {
  static const Operations ops = Operations::of<PowerUpShield>("PowerUpShield", {});
  return ops;
}

void PowerUpShield::trigger_entered(Collider& other) {
  if (!pickup_taken(object(), other, thesound)) return;
  raise_charges(object(), TheVariables::shield, 1, "ShieldTxt", text);
  use_up(object());
}

}  // namespace vx
