// Hooks of the power-up buttons, the trooper they act on and the looks of
// the buttons.
#include "powerups/power_ups.hpp"

#include <algorithm>

#include "platform/world.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"

namespace vx {

// The keys are the strings that invoke and cancel_invoke use, such as "SpeedDone" and "LaserDone",
// so a renamed key must be changed at its calls too.
const Operations& PowerUps::operations() const {
  static const Operations ops =
      Operations::of<PowerUps>("PowerUps", {{"FindPlayer", &PowerUps::FindPlayer},
                                            {"LaserReset", &PowerUps::LaserReset},
                                            {"RocketReset", &PowerUps::RocketReset},
                                            {"PowerUpHealth", &PowerUps::PowerUpHealth},
                                            {"PowerUpShield", &PowerUps::PowerUpShield},
                                            {"PowerUpSpeed", &PowerUps::PowerUpSpeed},
                                            {"PowerUpLaser", &PowerUps::PowerUpLaser},
                                            {"PowerUpRocket", &PowerUps::PowerUpRocket},
                                            {"PowerUpGhost", &PowerUps::PowerUpGhost},
                                            {"Jumping", &PowerUps::Jumping},
                                            {"Rolling", &PowerUps::Rolling},
                                            {"ShieldDone", &PowerUps::ShieldDone},
                                            {"ShieldDone2", &PowerUps::ShieldDone2},
                                            {"SpeedDone", &PowerUps::SpeedDone},
                                            {"GhostDone", &PowerUps::GhostDone},
                                            {"LaserDone", &PowerUps::LaserDone},
                                            {"RocketDone", &PowerUps::RocketDone},
                                            {"JumpingEnd", &PowerUps::JumpingEnd},
                                            {"RollingEnd", &PowerUps::RollingEnd}});
  return ops;
}

void PowerUps::start() {
  using V = TheVariables;
  // Each call that finds its button overwrites text, so the field refers to the button shown last,
  // not to a fixed one.
  show_charges(HealthBtn, V::health);
  show_charges(ShieldBtn, V::shield);
  show_charges(SpeedBtn, V::speed);
  show_charges(LaserBtn, V::laser);
  show_charges(GhostBtn, V::ghost);
  show_charges(RocketBtn, V::rocket);
  // Looked up once and kept for play, which stays silent when the object or its source is missing.
  Object* effects = world().find("SoundEffects");
  audio = Ref<AudioSource>(effects != nullptr ? effects->get<AudioSource>() : nullptr);
}

void PowerUps::update() {
  using V = TheVariables;
  // A boost ends with the trooper that had it: the next one keeps its own
  // speed and may start a boost of its own.
  if (isSpeed && boost_outlived_its_trooper()) {
    // Cancelled before ending the boost by hand; a call left pending could cut short a boost that
    // the next trooper has started.
    cancel_invoke("SpeedDone");
    SpeedDone();
  }
  // The bar empties over SpeedTime while SpeedDone is due 0.5 s later, so it stands empty for
  // about the last half second. Ghost works the same way; the shield ends at ShieldTime itself.
  if (isSpeed) drain(SpeedBtn, SpeedTime);
  if (isGhost) drain(GhostBtn, GhostTime);
  if (isShield) drain(ShieldBtn, ShieldTime);
  // One more call every frame while the weapon is dry; they all do the same.
  if (V::laser == 0 && V::weapontype == "laser") fall_back("LaserDone", laser_done_at_);
  // Laser and rocket keep separate time stamps, so scheduling one never suppresses the other.
  if (V::rocket == 0 && V::weapontype == "rocket") fall_back("RocketDone", rocket_done_at_);
}

void PowerUps::fall_back(const char* done, double& scheduled_at) {
  const double now = world().time().time;
  // Exact comparison works because a paused clock returns the same value. At a frozen 12.0 the
  // first frame schedules the call for 12.4 and later frames return here. The initial -1 keeps a
  // first call at time 0 from being skipped.
  if (now == scheduled_at) return;
  scheduled_at = now;
  invoke(done, 0.4);
}

// The reference is only as current as the last call, so this has to run again once a new trooper
// is on the field.
void PowerUps::FindPlayer() { player = ObjectRef(world().find_with_tag("Player")); }

// Null means either that the object is gone or that it has no PlayerController; callers must check
// before use.
PlayerController* PowerUps::trooper() const {
  Object* p = player.get();
  return p != nullptr ? p->get<PlayerController>() : nullptr;
}

void PowerUps::show_charges(const ObjectRef& button, int charges) {
  Object* b = button.get();
  if (b == nullptr) return;
  text = Ref<Text>(b->get_in_children<Text>(true));
  if (Text* t = text.get()) t->text = std::to_string(charges);
}

void PowerUps::set_look(const ObjectRef& button, bool active) {
  Object* b = button.get();
  Image* image = b != nullptr ? b->get_in_children<Image>(true) : nullptr;
  if (image == nullptr) return;
  image->sprite = active ? BtnFill : BtnBorder;
  // Filled in both looks: drain needs a full start, and an idle button must not keep the emptied
  // image of an effect that ended.
  image->fill_amount = 1;
}

void PowerUps::set_color(const ObjectRef& button, Color color) {
  Object* b = button.get();
  if (Image* image = b != nullptr ? b->get_in_children<Image>(true) : nullptr) image->color = color;
}

void PowerUps::drain(const ObjectRef& button, float length) {
  Object* b = button.get();
  Image* image = b != nullptr ? b->get_in_children<Image>(true) : nullptr;
  if (image == nullptr) return;
  // A length of 0 or less empties the button at once.
  float share = length > 0 ? world().time().delta / length : 1.0f;
  // With a length of 5 s and a frame of 0.02 s the share is 0.004, so a full button empties in
  // about 250 frames. The clamp absorbs the overshoot of the last one.
  image->fill_amount = std::clamp(image->fill_amount - share, 0.0f, 1.0f);
}

void PowerUps::play(const std::string& clip) {
  if (AudioSource* source = audio.get()) {
    // Set on every play, since pickup_taken puts its own clips on the same SoundEffects source.
    source->clip = clip;
    source->play();
  }
}

}  // namespace vx
