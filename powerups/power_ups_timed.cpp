// The health, shield, speed and ghost buttons and the delayed calls that
// end their effects.
#include "platform/animator.hpp"
#include "platform/log.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"
#include "powerups/power_ups.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

bool playing() { return TheVariables::status == battle_status::kPlaying; }

ShieldEffect* shield_effect(Object* shield) {
  return shield != nullptr ? shield->get<ShieldEffect>() : nullptr;
}

}  // namespace

// Without a trooper on the field there is nobody to heal, shield, speed up
// or cloak: the press is refused and no charge is spent.
void PowerUps::PowerUpHealth() {
  using V = TheVariables;
  if (!playing() || V::life >= 100 || V::health < 1) return;
  PlayerController* t = trooper();
  if (t == nullptr) return;
  V::health -= 1;
  // Ignored while the trooper cannot be hit (status 6): the charge is spent all the same.
  t->TakeDamage(-Healthval);
  show_charges(HealthBtn, V::health);
  play(powerupsound);
}

void PowerUps::PowerUpShield() {
  using V = TheVariables;
  if (!playing() || V::trooperstatus != trooper_status::kReady || V::shield < 1 || isShield) return;
  PlayerController* t = trooper();
  if (t == nullptr) return;
  if (Object* shield = t->shield.get()) {
    shield->set_active(true);
    if (ShieldEffect* effect = shield_effect(shield)) effect->set_on(true);
  } else {
    log::warning("the trooper has no shield object; the shield works unseen");
  }
  V::shield -= 1;
  V::trooperstatus = trooper_status::kCannotBeHit;
  show_charges(ShieldBtn, V::shield);
  set_look(ShieldBtn, true);
  isShield = true;
  invoke("ShieldDone", ShieldTime);
  play(powerupsound);
}

void PowerUps::ShieldDone() {
  if (PlayerController* t = trooper())
    if (ShieldEffect* effect = shield_effect(t->shield.get())) effect->set_on(false);
  play(powerupsound);
  set_look(ShieldBtn, false);
  isShield = false;
  TheVariables::trooperstatus = trooper_status::kReady;
  // Time for the effect's switch-off to play before the object goes.
  invoke("ShieldDone2", 0.3);
}

void PowerUps::ShieldDone2() {
  if (PlayerController* t = trooper())
    if (Object* shield = t->shield.get()) shield->set_active(false);
}

void PowerUps::PowerUpSpeed() {
  using V = TheVariables;
  if (!playing() || V::speed < 1 || isSpeed) return;
  PlayerController* t = trooper();
  if (t == nullptr) return;
  V::speed -= 1;
  show_charges(SpeedBtn, V::speed);
  boosted_ = player;
  speedorig = t->speed;
  t->speed = t->speed * 1.75f;
  if (Animator* a = t->anim.get()) a->speed = 1.75f;
  set_look(SpeedBtn, true);
  isSpeed = true;
  invoke("SpeedDone", SpeedTime + 0.5);
  play(powerupsound);
}

// Gives the boosted trooper its own speed back; never touches another
// trooper, whose speed is its own.
void PowerUps::SpeedDone() {
  isSpeed = false;
  if (Object* boosted = boosted_.get())
    if (auto* t = boosted->get<PlayerController>()) {
      t->speed = speedorig;
      if (Animator* a = t->anim.get()) a->speed = 1;
    }
  boosted_ = ObjectRef();
  set_look(SpeedBtn, false);
}

bool PowerUps::boost_outlived_its_trooper() const {
  Object* boosted = boosted_.get();
  if (boosted == nullptr || boosted->destroy_pending()) return true;
  const auto* t = boosted->get<PlayerController>();
  return t == nullptr || t->isDead;
}

void PowerUps::PowerUpGhost() {
  using V = TheVariables;
  if (!playing() || V::trooperstatus != trooper_status::kReady || V::ghost < 1) return;
  if (trooper() == nullptr) return;
  V::ghost -= 1;
  show_charges(GhostBtn, V::ghost);
  V::trooperstatus = trooper_status::kCloakRequested;
  set_look(GhostBtn, true);
  isGhost = true;
  invoke("GhostDone", GhostTime + 0.5);
  play(goingghost);
}

void PowerUps::GhostDone() {
  isGhost = false;
  set_look(GhostBtn, false);
  TheVariables::trooperstatus = trooper_status::kUncloakRequested;
  play(goingghost);
}

}  // namespace vx
