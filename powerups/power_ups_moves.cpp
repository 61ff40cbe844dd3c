// The jump and roll buttons: a short animation during which hits do nothing.
#include "powerups/power_ups.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"
#include "trooper/player_controller.hpp"

namespace vx {

void PowerUps::Jumping() { evade(false); }
void PowerUps::Rolling() { evade(true); }

// Not limited to a running battle: only a fallen trooper cannot jump or roll.
// Before the first trooper has entered there is nobody to move, and the
// press does nothing.
void PowerUps::evade(bool roll) {
  if (TheVariables::trooperstatus == trooper_status::kFallen) return;
  PlayerController* t = trooper();
  if (t == nullptr) return;
  TheVariables::trooperstatus = trooper_status::kCannotBeHit;
  if (roll) {
    t->RollForward();
    invoke("RollingEnd", 0.8);
  } else {
    t->Jumping();
    invoke("JumpingEnd", 0.8);
  }
}

void PowerUps::JumpingEnd() { TheVariables::trooperstatus = trooper_status::kReady; }
void PowerUps::RollingEnd() { TheVariables::trooperstatus = trooper_status::kReady; }

}  // namespace vx
