/*
 * Builds a world and a trooper for the tests in two stages. The `TrooperRig` constructor resets
 * the shared `TheVariables`, then creates the overlay, widgets and pools; `make_trooper`
 * instantiates the trooper and, unless told otherwise, runs the frame in which the pools fill.
 * Between the two, a test changes what must be in place before that frame, such as pool amounts.
 * After that, `frame` drives the world and the public pointers let the test read the outcome.
 * These pointers lead into `world`, so they last no longer than the rig.
 */
#pragma once
// The smallest world a trooper works in: the touch overlay with both
// sticks, the HUD widgets it looks up, a pooler with the three shot pools,
// and one trooper with its muzzles, body, gun, headset and close camera.
// One fixed step per frame, so a frame is one movement step.

#include <memory>
#include <string>
#include <vector>

#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"
#include "trooper/pools.hpp"

namespace vx::test {

// The same length in two types: double for `World::step`, float for the fixed step and for the
// distances the tests expect.
inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr float kStep = 1.0f / 60.0f;

// A shot that switches itself off after a while, as the real ones do when
// they hit something or fly out of range.
class ShortLived : public Behaviour {
 public:
  double lifetime = 0.3;
  double since = 0;
  void start() override { since = world().time().time; }
  void update() override {
    // Switching the object off, not destroying it, gives the copy back, since a pool hands out
    // inactive copies.
    if (world().time().time - since >= lifetime) object().set_active(false);
  }
  void created() override { since = world().time().time; }
};

// `short_lived` is captured by value, because a pool runs this build step for new copies long
// after the function has returned.
inline Prefab shot_template(const char* name, bool short_lived = false) {
  return Prefab{name,
                [short_lived](Object& root) {
                  root.tag = "playershot";
                  root.add<Body>().kinematic = true;
                  if (short_lived) root.add<ShortLived>();
                },
                {},
                {}};
}

struct TrooperRig {
  World world{5};
  Object* overlay_object = nullptr;
  TouchControls* overlay = nullptr;
  Slider* slider = nullptr;
  Text* laser_txt = nullptr;
  Text* rocket_txt = nullptr;
  PoolerSquadBullet* bullets = nullptr;
  PoolerSquadLaser* lasers = nullptr;
  PoolerSquadRocket* rockets = nullptr;

  // Null until `make_trooper` runs its build function; a second trooper would make these pointers
  // lead to itself.
  Object* trooper = nullptr;
  PlayerController* control = nullptr;
  Animator* anim = nullptr;
  AudioSource* audio = nullptr;
  Body* body = nullptr;
  Object* gun_w = nullptr;
  Object* gun_s = nullptr;
  Object* body_part = nullptr;
  Object* gun_part = nullptr;
  Object* headset = nullptr;
  Object* eye = nullptr;
  std::shared_ptr<Material> skin;
  std::shared_ptr<Material> cloak;

  // Builds everything but the trooper; sticks named in `sticks`.
  explicit TrooperRig(std::vector<std::string> sticks = {"LeftThumbStick", "RightThumbStick"},
                      bool short_lived_shots = false) {
    // `TheVariables` is static and outlives a rig, so values from an earlier test would leak in.
    // It also means that building a rig wipes a test's settings: set them after construction.
    reset_the_variables();
    TheVariables::status = battle_status::kPlaying;
    world.set_fixed_delta(kStep);
    overlay_object = &world.create("TouchControls");
    overlay = &overlay_object->add<TouchControls>();
    float x = 0;
    for (const std::string& s : sticks) {
      overlay->add_stick(s, {x, 0, 640, 720});
      x += 640;
    }
    slider = &world.create("HealthSlider").add<Slider>();
    laser_txt = &world.create("LaserTxt").add<Text>();
    rocket_txt = &world.create("RocketTxt").add<Text>();
    Object& pooler = world.create("Pooler");
    pooler.tag = "pooler";
    bullets = &pooler.add<PoolerSquadBullet>();
    bullets->SquadBulletObject = shot_template("Bullet", short_lived_shots);
    lasers = &pooler.add<PoolerSquadLaser>();
    lasers->SquadLaserObject = shot_template("Laser", short_lived_shots);
    rockets = &pooler.add<PoolerSquadRocket>();
    rockets->SquadRocketObject = shot_template("Rocket", short_lived_shots);
  }

  // Makes the trooper at `position` heading `heading`, then runs one frame
  // so that its before-first-frame hook has run.
  void make_trooper(Vec3 position = {15, 0.1f, 24}, float heading = 0, bool with_headset = true,
                    bool settle = true) {
    Prefab p{"Trooper",
             [this, with_headset](Object& root) {
               root.tag = "Player";
               anim = &root.add<Animator>();
               body = &root.add<Body>();
               audio = &root.add<AudioSource>();
               skin = std::make_shared<Material>();
               cloak = std::make_shared<Material>();
               body_part = &root.world().create("Body", &root);
               body_part->add<MeshRenderer>().material = skin;
               root.world().create("Head", body_part).add<MeshRenderer>().material = skin;
               gun_part = &root.world().create("Gun", &root);
               gun_part->add<MeshRenderer>().material = skin;
               // Clears the pointer left by an earlier trooper, so one made without a headset
               // hands the controller an empty reference.
               headset = nullptr;
               if (with_headset) {
                 headset = &root.world().create("HeadSet", &root);
                 headset->add<MeshRenderer>();
               }
               // The muzzles lie 0.2 apart in height and in depth, about 0.28 in all, so the tests
               // can tell by position which one a shot left from.
               gun_w = &root.world().create("gunPoint_W", &root);
               gun_w->set_local_position({0.3f, 1.1f, 0.8f});
               gun_s = &root.world().create("gunPoint_S", &root);
               gun_s->set_local_position({0.3f, 1.3f, 0.6f});
               eye = &root.world().create("CloseCamera", &root);
               eye->tag = "cameraplayer";
               eye->set_local_position({0, 2.2f, -3.4f});
               auto& c = root.add<PlayerController>();
               // The tests' expected numbers rest on these two: 4 * 1.17 / 60 is 0.078 a frame in
               // the far view, and a 0.25 s wait is 15 frames.
               c.speed = 4;
               c.firerate = 0.25f;
               c.gunPoint_W = ObjectRef(gun_w);
               c.gunPoint_S = ObjectRef(gun_s);
               c.playercam = Ref<Camera>(eye->add<Camera>());
               c.normalgun = "gun_normal";
               c.lasergun = "gun_laser";
               c.rocketgun = "gun_rocket";
               c.pcelebration = "won";
               c.pdying = "dying";
               c.cloakMaterial = cloak;
               c.BodyObj = ObjectRef(body_part);
               c.GunObj = ObjectRef(gun_part);
               c.HeadSetObj = ObjectRef(headset);
               control = &c;
             },
             {},
             {}};
    trooper = &world.instantiate(p, position, Quat::yaw(heading));
    if (settle) frame();
  }

  Thumbstick* stick(const char* name) { return overlay->thumbstick(name).get(); }
  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) world.step(kFrame);
  }
  int active_shots() const {
    int n = 0;
    // Counts by tag, not by name, so shots of the three weapons add up; free pool copies are
    // inactive and stay out.
    for (Object* o : world.objects())
      if (o->tag == "playershot" && o->active_in_hierarchy()) ++n;
    return n;
  }
};

}  // namespace vx::test
