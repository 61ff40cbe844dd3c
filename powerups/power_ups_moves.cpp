// The jump and roll buttons: a short animation during which hits do nothing.
#include "powerups/power_ups.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"

namespace vx {

void PowerUps::Jumping() { evade(false); }
void PowerUps::Rolling() { evade(true); }

// Not limited to a running battle: only a fallen trooper cannot jump or roll.
// Before the first trooper has entered there is nobody to move, and the
// press does nothing.
void PowerUps::evade(bool roll) {
  if (TheVariables::trooperstatus == 0) return;
  PlayerController* t = trooper();
  if (t == nullptr) return;
  TheVariables::trooperstatus = 6;
  if (roll) {
    t->RollForward();
    invoke("RollingEnd", 0.8);
  } else {
    t->Jumping();
    invoke("JumpingEnd", 0.8);
  }
}

void PowerUps::JumpingEnd() { TheVariables::trooperstatus = 1; }
void PowerUps::RollingEnd() { TheVariables::trooperstatus = 1; }

}  // namespace vx
