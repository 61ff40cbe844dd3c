// Hits and heals, and the trooper's fall, which frees its squad slot.
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"
#include "trooper/player_controller.hpp"

namespace vx {

void PlayerController::TakeDamage(int amount) {
  if (!on_field("TakeDamage")) return;
  const std::string& status = TheVariables::status;
  if (status == battle_status::kGameOver || status == battle_status::kGameOverWon ||
      TheVariables::trooperstatus == trooper_status::kCannotBeHit)
    return;
  TheVariables::life -= amount;
  if (TheVariables::life > 100) TheVariables::life = 100;
  if (Slider* slider = healthSlider.get())
    slider->set_value(static_cast<float>(TheVariables::life));
  if (TheVariables::life <= 0 && !isDead) Death();
}

void PlayerController::Death() {
  if (!on_field("Death")) return;
  isDead = true;
  if (Animator* a = anim.get()) a->set_trigger(world().random().value() < 0.5f ? "Die" : "Die2");
  if (AudioSource* source = audio.get()) {
    source->clip = pdying;
    source->play();
  }
  enabled = false;
  TheVariables::status = battle_status::kPlayerDead;
  TheVariables::trooperstatus = trooper_status::kFallen;

  // The first slot holding this trooper that can still fight; the third when
  // neither of the first two matches.
  auto& squad = TheVariables::squad;
  auto& alive = TheVariables::squadstatus;
  const int fallen = TheVariables::trooper;
  if (squad[0] == fallen && alive[0] == 1) {
    alive[0] = 0;
  } else if (squad[1] == fallen && alive[1] == 1) {
    alive[1] = 0;
  } else {
    alive[2] = 0;
  }
}

}  // namespace vx
