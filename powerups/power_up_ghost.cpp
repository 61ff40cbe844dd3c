/*
 * When the player walks in, adds one to the shared ghost count, shows it in GhostTxt and destroys
 * the pickup; other colliders change nothing.
 */
#include "powerups/power_up_ghost.hpp"

#include "powerups/pickup_touch.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& PowerUpGhost::operations() const {
  static const Operations ops = Operations::of<PowerUpGhost>("PowerUpGhost", {});
  return ops;
}

void PowerUpGhost::trigger_entered(Collider& other) {
  if (!pickup_taken(object(), other, thesound)) return;
  raise_charges(object(), TheVariables::ghost, 1, "GhostTxt", text);
  use_up(object());
}

}  // namespace vx
