// The laser and rocket buttons, the return to the normal gun when a counted
// weapon runs dry, and the resets of the battle board.
#include "powerups/power_ups.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

constexpr Color kLaserColor{0, 0.58f, 1, 1};
constexpr Color kRocketColor{1, 0.58f, 0, 1};
// The alpha of the button of the weapon in the trooper's hands.
constexpr float kSelectedAlpha = 0.35f;

Color with_alpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace

void PowerUps::PowerUpLaser() {
  switch_weapon("laser", TheVariables::laser, LaserBtn, kLaserColor, &PowerUps::RocketReset);
}

void PowerUps::PowerUpRocket() {
  switch_weapon("rocket", TheVariables::rocket, RocketBtn, kRocketColor, &PowerUps::LaserReset);
}

void PowerUps::switch_weapon(const char* type, int charges, const ObjectRef& button, Color color,
                             void (PowerUps::*other_reset)()) {
  using V = TheVariables;
  if (V::status != battle_status::kPlaying) return;
  PlayerController* t = trooper();
  bool selected = V::weapontype == type;
  if (charges < 1 && !selected) {
    // Nothing to switch to: only the reload plays.
    if (t != nullptr) t->LoadGun();
    return;
  }
  if (!selected) (this->*other_reset)();
  V::weapontype = selected ? "normal" : type;
  V::weaponchange = 1;
  set_look(button, !selected);
  set_color(button, with_alpha(color, selected ? 1 : kSelectedAlpha));
  play(switchweapon);
  if (t != nullptr) t->LoadGun();
}

void PowerUps::LaserReset() {
  TheVariables::weapontype = "normal";
  TheVariables::weaponchange = 1;
  set_look(LaserBtn, false);
  set_color(LaserBtn, kLaserColor);
}

void PowerUps::RocketReset() {
  TheVariables::weapontype = "normal";
  TheVariables::weaponchange = 1;
  set_look(RocketBtn, false);
  set_color(RocketBtn, kRocketColor);
}

// The button keeps its colour: it still shows the laser as chosen last.
void PowerUps::LaserDone() {
  TheVariables::weapontype = "normal";
  TheVariables::weaponchange = 1;
  set_look(LaserBtn, false);
}

void PowerUps::RocketDone() {
  TheVariables::weapontype = "normal";
  TheVariables::weaponchange = 1;
  set_look(RocketBtn, false);
}

}  // namespace vx
