/*
 * Adds Laserval to the shared laser count once pickup_taken accepts the contact, shows the capped
 * total in LaserTxt, then destroys the pickup.
 */
#include "powerups/power_up_laser.hpp"

#include "powerups/pickup_touch.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& PowerUpLaser::operations() const {
  static const Operations ops = Operations::of<PowerUpLaser>("PowerUpLaser", {});
  return ops;
}

void PowerUpLaser::trigger_entered(Collider& other) {
  if (!pickup_taken(object(), other, thesound)) return;
  raise_charges(object(), TheVariables::laser, Laserval, "LaserTxt", text);
  use_up(object());
}

}  // namespace vx
