// The trooper's trigger, the launch of pooled projectiles, the laser and
// rocket counters, the firing sound and the reload pause.
#include <string>

#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

constexpr float kShotSpeed = 5;
constexpr double kReloadSeconds = 1;

// Lowers a counted weapon's charges by one, never below 0, and shows them.
void spend(int& charges, const Ref<Text>& counter) {
  charges = charges - 1 < 0 ? 0 : charges - 1;
  if (Text* t = counter.get()) t->text = std::to_string(charges);
}

}  // namespace

void PlayerController::firing_check() {
  // The overlay shows the shooting stick only while a finger holds it.
  bool pulled = world().input().button("Fire1") || !shoot_hidden();
  if (!pulled) return;
  const double now = world().time().time;
  // With a `firerate` of 0.25, a shot at 10.0 s blocks the next until the time is past 10.25 s.
  // Both this pause and the battle test live here, so firingbullets() called by name skips them.
  if (now > nextfire && TheVariables::status == battle_status::kPlaying) {
    nextfire = static_cast<float>(now + firerate);
    firingbullets();
  }
}

void PlayerController::firingbullets() {
  if (!on_field("firingbullets")) return;
  if (AudioSource* source = audio.get()) source->play();

  const std::string& weapon = TheVariables::weapontype;
  Object* shot = nullptr;
  if (weapon == "normal") {
    if (PoolerSquadBullet* pool = bulletpooler.get()) shot = pool->GetSquadBulletObject();
  } else if (weapon == "laser") {
    if (PoolerSquadLaser* pool = laserpooler.get()) shot = pool->GetSquadLaserObject();
    spend(TheVariables::laser, lasertxt);
  } else if (weapon == "rocket") {
    if (PoolerSquadRocket* pool = rocketpooler.get()) shot = pool->GetSquadRocketObject();
    spend(TheVariables::rocket, rockettxt);
  }
  // Null when the weapon name matches no branch, the pool is missing, or the pool has no free copy
  // and may not grow. The sound has already played by then.
  if (shot == nullptr) return;

  // Standing still or walking backwards uses `gunPoint_S`; walking forwards (status 2,
  // `iswalkingback` false) uses `gunPoint_W`.
  bool standing_or_backing = playerstatus == 1 || (playerstatus == 2 && iswalkingback);
  Object* muzzle = standing_or_backing ? gunPoint_S.get() : gunPoint_W.get();
  if (muzzle == nullptr) {
    log_once(kNoMuzzle, "a muzzle point is missing; shots leave from the trooper");
    muzzle = &object();
  }
  // The pooled copy still has its previous pose, so it is placed before it is activated.
  // Activation also marks it as taken in the pool.
  shot->set_position(muzzle->position());
  shot->set_rotation(muzzle->rotation());
  shot->set_active(true);
  // Assigning the whole velocity discards what the copy had from an earlier flight. The direction
  // is the trooper's facing, not the muzzle's.
  if (Body* body = shot->get<Body>()) body->velocity = object().forward() * kShotSpeed;
}

void PlayerController::weapon_sound_change() {
  if (TheVariables::weaponchange != 1) return;
  // Cleared before the audio check, so a change is used up even when there is no source. An
  // unknown weapon name keeps the current clip.
  TheVariables::weaponchange = 0;
  AudioSource* source = audio.get();
  if (source == nullptr) return;
  const std::string& weapon = TheVariables::weapontype;
  if (weapon == "normal") {
    source->clip = normalgun;
  } else if (weapon == "laser") {
    source->clip = lasergun;
  } else if (weapon == "rocket") {
    source->clip = rocketgun;
  }
}

void PlayerController::LoadGun() {
  if (!on_field("LoadGun")) return;
  // A walking trooper does not reload. Otherwise status 3 halts fixed_update(), and with it
  // movement and turning, until ReloadDone() runs a second later.
  if (playerstatus == 2) return;
  if (Animator* a = anim.get()) a->set_trigger("LoadGun");
  playerstatus = 3;
  invoke("ReloadDone", kReloadSeconds);
}

// Back to standing; the next physics step sets 2 again if there is movement input.
void PlayerController::ReloadDone() { playerstatus = 1; }

}  // namespace vx
