#pragma once
// The battle HUD's power-up buttons, on the scene object "Canvas": each
// button operation checks whether its power-up may be used now, spends a
// charge of the record, applies the effect to the trooper on the field,
// shows the state on the button and ends timed effects with delayed calls.
// The jump and roll buttons make the trooper briefly invulnerable.
//
// The delayed calls run on this behaviour, which lives as long as the HUD,
// so an effect started by a fallen trooper ends on the trooper that
// `FindPlayer` has moved on to; the speed boost alone belongs to its
// trooper and ends when that trooper falls or leaves the field.
//
// One file per concern: hooks and looks, the timed power-ups (health,
// shield, speed, ghost), the weapons (laser, rocket), jump and roll.

#include <string>

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class PlayerController;

class PowerUps : public Behaviour {
 public:
  int Healthval = 0;
  float SpeedTime = 0;
  float ShieldTime = 0;
  float GhostTime = 0;
  ObjectRef HealthBtn, ShieldBtn, SpeedBtn, LaserBtn, GhostBtn, RocketBtn;
  std::string BtnFill;
  std::string BtnBorder;
  std::string powerupsound;
  std::string switchweapon;
  std::string goingghost;
  bool isSpeed = false;
  bool isShield = false;
  bool isGhost = false;
  ObjectRef player;
  Ref<Text> text;
  float speedorig = 0;
  Ref<AudioSource> audio;

  void start() override;
  void update() override;
  const Operations& operations() const override;

  void FindPlayer();
  void LaserReset();
  void RocketReset();

  // Button operations.
  void PowerUpHealth();
  void PowerUpShield();
  void PowerUpSpeed();
  void PowerUpLaser();
  void PowerUpRocket();
  void PowerUpGhost();
  void Jumping();
  void Rolling();

  // Ending operations, run by delayed calls only.
  void ShieldDone();
  void ShieldDone2();
  void SpeedDone();
  void GhostDone();
  void LaserDone();
  void RocketDone();
  void JumpingEnd();
  void RollingEnd();

 private:
  // The behaviour of the trooper in `player`, or null once it is gone.
  PlayerController* trooper() const;
  // Writes `charges` into the button's text and keeps it in `text`.
  void show_charges(const ObjectRef& button, int charges);
  // The idle look (`BtnBorder`) or the active look (`BtnFill`), full.
  void set_look(const ObjectRef& button, bool active);
  void set_color(const ObjectRef& button, Color color);
  void drain(const ObjectRef& button, float length);
  void play(const std::string& clip);
  // The common part of the laser and rocket buttons.
  void switch_weapon(const char* type, int charges, const ObjectRef& button, Color color,
                     void (PowerUps::*other_reset)());
  // A jump or a roll: status 6 now, 1 again 0.8 s later.
  void evade(bool roll);
  // Schedules `done` 0.4 s from now, unless one was scheduled at this very
  // game time: while the battle is paused every frame would add a call
  // falling due together with the one already waiting.
  void fall_back(const char* done, double& scheduled_at);

  // True once the trooper the running boost was given to has fallen or
  // left the field.
  bool boost_outlived_its_trooper() const;

  ObjectRef boosted_;  // the trooper the running boost was given to
  double laser_done_at_ = -1;
  double rocket_done_at_ = -1;
};

}  // namespace vx
