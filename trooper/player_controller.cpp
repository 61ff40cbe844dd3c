/*
 * Binds the trooper to its scene and drives it from two loops. The creation and start hooks look
 * up components, thumbsticks, interface texts and pools, and any of these may stay empty, so code
 * checks them at each use. The frame loop handles firing, victory, weapon sound and cloak
 * requests. The physics loop turns sticks or keys into one set of negated axes and two angles,
 * then moves, turns and animates the trooper from them. `playerstatus` links the two: a reload
 * started elsewhere stops the physics loop until it is done.
 */
#include "trooper/player_controller.hpp"

#include <cmath>

#include "platform/log.hpp"
#include "platform/portable_math.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/thumbstick_roles.hpp"

namespace vx {
namespace {

// The divisor the trooper's angles use instead of pi.
constexpr float kHalfTurn = 3.1416f;

}  // namespace

const Operations& PlayerController::operations() const {
  // The strings are the ones passed to invoke(), such as "ReloadDone" in LoadGun(), so renaming an
  // operation means changing both places. The table is built once, on the first call.
  static const Operations ops = Operations::of<PlayerController>(
      "PlayerController", {{"firingbullets", &PlayerController::firingbullets},
                           {"LoadGun", &PlayerController::LoadGun},
                           {"ReloadDone", &PlayerController::ReloadDone},
                           {"Death", &PlayerController::Death},
                           {"PrePlayerCelebration", &PlayerController::PrePlayerCelebration},
                           {"PlayerCelebration", &PlayerController::PlayerCelebration},
                           {"Jumping", &PlayerController::Jumping},
                           {"RollForward", &PlayerController::RollForward}});
  return ops;
}

void PlayerController::created() {
  Object& self = object();
  anim = Ref<Animator>(self.get<Animator>());
  playerRigidbody = Ref<Body>(self.get<Body>());
  // Turning() reuses the x and z of this starting rotation in the far view and replaces only the
  // heading.
  oldrot = self.euler_angles();
  playerstatus = 1;
  audio = Ref<AudioSource>(self.get<AudioSource>());

  MoveThumbStick = nullptr;
  ShootThumbStick = nullptr;
  Object* overlay_object = world().find(controlsOverlayName);
  controlsOverlay = Ref<TouchControls>(
      overlay_object != nullptr ? overlay_object->get<TouchControls>() : nullptr);
  if (TouchControls* overlay = controlsOverlay.get()) {
    // Which stick moves and which shoots is settled here, once, from `shotside`.
    const ThumbstickRoles roles = thumbstick_roles(TheVariables::shotside);
    MoveThumbStick = overlay->thumbstick(roles.move);
    ShootThumbStick = overlay->thumbstick(roles.shoot);
    if (!MoveThumbStick)
      log_once(kNoMoveStick, "the touch overlay has no movement thumbstick; keys only");
    if (!ShootThumbStick)
      log_once(kNoShootStick, "the touch overlay has no shooting thumbstick; Fire1 only");
  } else {
    log_once(kNoOverlay, "no touch overlay named " + controlsOverlayName + "; keys only");
  }

  Object* slider_object = world().find("HealthSlider");
  healthSlider = Ref<Slider>(slider_object != nullptr ? slider_object->get<Slider>() : nullptr);
  // Life is kept in TheVariables, not in the trooper, so the slider starts from the current value
  // rather than from full.
  if (Slider* slider = healthSlider.get())
    slider->set_value(static_cast<float>(TheVariables::life));
}

void PlayerController::start() {
  // Taken before the first update() can put the cloak on; take_off_cloak() gives this material
  // back to the body.
  if (Object* body = BodyObj.get())
    if (auto* renderer = body->get<MeshRenderer>()) playermat = renderer->material;

  auto text_named = [this](const char* name) {
    Object* o = world().find(name);
    return Ref<Text>(o != nullptr ? o->get<Text>() : nullptr);
  };
  lasertxt = text_named("LaserTxt");
  rockettxt = text_named("RocketTxt");

  // One tagged object carries all three pools. Without it the references stay empty and
  // firingbullets() launches nothing.
  if (Object* pooler = world().find_with_tag("pooler")) {
    bulletpooler = Ref<PoolerSquadBullet>(pooler->get<PoolerSquadBullet>());
    laserpooler = Ref<PoolerSquadLaser>(pooler->get<PoolerSquadLaser>());
    rocketpooler = Ref<PoolerSquadRocket>(pooler->get<PoolerSquadRocket>());
  }
}

// No battle-state test here: victory_check() has to run after play has stopped, and firing_check()
// tests for play itself.
void PlayerController::update() {
  firing_check();
  victory_check();
  weapon_sound_change();
  cloak_requests();
}

void PlayerController::fixed_update() {
  // Status 3 is the reload. Returning here also keeps Animating() from overwriting it with 1 or 2
  // before ReloadDone() ends the pause.
  if (TheVariables::status != battle_status::kPlaying || playerstatus == 3) return;

  float h, v, h2, v2;
  // Either stick in use silences the keys for this step, even when only the shooting stick is
  // held.
  if (move_magnitude() > 0 || shoot_magnitude() > 0) {
    // A plain negation: a released stick gives negative zeros.
    Vec2 move = move_direction();
    Vec2 shoot = shoot_direction();
    h = -move.x;
    v = -move.y;
    h2 = -shoot.x;
    v2 = -shoot.y;
    controltype = 1;
  } else {
    const Input& input = world().input();
    float H = input.axis_raw("Horizontal");
    float V = input.axis_raw("Vertical");
    h = -H;
    v = -V;
    h2 = 0;
    v2 = 0;
    // Move() reads this in the close view: 1 scales the step by the stick's magnitude, 2 takes the
    // full step, 0 does not move.
    controltype = (H == 0 && V == 0) ? 0 : 2;
  }

  // Turns an angle measured from the h axis into a heading measured from the v axis: h = 1, v = 0
  // gives 90 and h = 0, v = -1 gives 180. Results run from about -90 to 270; Animating() wraps the
  // difference of the two.
  anglemove = 90 - portable::atan2(v, h) * 180 / kHalfTurn;
  angleshoot = 90 - portable::atan2(v2, h2) * 180 / kHalfTurn;
  Move(h, v);
  verticalval = v;
  Turning(h, v, h2, v2);
  Animating(h, v, h2, v2);
}

// --- Thumbsticks ---------------------------------------------------------------

// A stick whose overlay is gone reads as released, and as hidden.
float PlayerController::move_magnitude() const {
  const Thumbstick* stick = MoveThumbStick.get();
  return stick != nullptr ? stick->magnitude() : 0;
}

Vec2 PlayerController::move_direction() const {
  const Thumbstick* stick = MoveThumbStick.get();
  return stick != nullptr ? stick->direction() : Vec2{};
}

float PlayerController::shoot_magnitude() const {
  const Thumbstick* stick = ShootThumbStick.get();
  return stick != nullptr ? stick->magnitude() : 0;
}

Vec2 PlayerController::shoot_direction() const {
  const Thumbstick* stick = ShootThumbStick.get();
  return stick != nullptr ? stick->direction() : Vec2{};
}

bool PlayerController::shoot_hidden() const {
  const Thumbstick* stick = ShootThumbStick.get();
  // A missing stick must count as hidden, because firing_check() takes a visible one as a pulled
  // trigger and would keep firing.
  return stick == nullptr || stick->hidden();
}

// --- Guards ----------------------------------------------------------------------

bool PlayerController::on_field(const char* operation) {
  if (!object().destroy_pending()) return true;
  log_once(kReplaced, std::string(operation) + " on a trooper that has left the field; ignored");
  return false;
}

void PlayerController::log_once(LogFlag flag, const std::string& text) {
  // One bit per kind of trouble, kept per trooper. Callers such as Move() run every physics step
  // and would otherwise repeat the warning each time.
  if ((logged_ & flag) != 0) return;
  logged_ |= flag;
  log::warning(object().name + ": " + text);
}

}  // namespace vx
