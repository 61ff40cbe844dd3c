// The trooper's trigger, the pooled shots, the laser and rocket counters,
// the firing sound and the reload.
#include <gtest/gtest.h>

#include "state/battle_status.hpp"
#include "tests/trooper/trooper_rig.hpp"

namespace vx {
namespace {

using test::TrooperRig;

// Later matches overwrite earlier ones, so of several active shots with this name the result is
// the last in the world's object order, and null when none is active. Inactive pool copies carry
// the same name and are skipped.
Object* last_active(World& world, const char* name) {
  Object* found = nullptr;
  for (Object* o : world.objects())
    if (o->name == name && o->active_in_hierarchy()) found = o;
  return found;
}

// The trigger stays held for 120 frames, two seconds, and a rise in the play count marks a shot.
// At 0.25 s between shots that gives about eight. `make_trooper` has already used one frame, which
// is why the first shot falls at 2/60.
TEST(FiringTest, AtMostOneShotPerFireRate) {
  TrooperRig rig;
  rig.make_trooper();
  rig.world.input().set_fire_source(true);
  std::vector<double> shot_times;
  std::uint32_t plays = rig.audio->play_count();
  for (int i = 0; i < 120; ++i) {
    rig.frame();
    if (rig.audio->play_count() != plays) {
      plays = rig.audio->play_count();
      shot_times.push_back(rig.world.time().time);
    }
  }
  ASSERT_GE(shot_times.size(), 7u);
  EXPECT_LE(shot_times.size(), 8u);
  EXPECT_NEAR(shot_times.front(), 2.0 / 60, 1e-9);  // a new trooper fires at once
  for (std::size_t i = 1; i < shot_times.size(); ++i)
    EXPECT_GE(shot_times[i] - shot_times[i - 1], 0.25 - 1e-6);
  // Shots built without `short_lived` do not switch themselves off, so the active ones add up to
  // the launched ones.
  EXPECT_EQ(rig.active_shots(), static_cast<int>(shot_times.size()));
}

// Frames of a quarter second keep every time exact, so a shot due exactly
// at `nextfire` shows whether the wait is strict.
TEST(FiringTest, AShotWaitsUntilStrictlyAfterNextFire) {
  TrooperRig rig;
  // Settling is turned off because its frame of 1/60 s would shift the clock off the quarter
  // seconds.
  rig.make_trooper({15, 0.1f, 24}, 0, true, false);
  rig.control->firerate = 0.5f;
  rig.world.input().set_fire_source(true);
  std::vector<double> shot_times;
  std::uint32_t plays = rig.audio->play_count();
  for (int i = 0; i < 7; ++i) {
    rig.world.step(0.25);
    if (rig.audio->play_count() != plays) {
      plays = rig.audio->play_count();
      shot_times.push_back(rig.world.time().time);
    }
  }
  // 0.75 and 1.5 equal the nextfire set by the shot before: no shot then.
  EXPECT_EQ(shot_times, (std::vector<double>{0.25, 1.0, 1.75}));
  EXPECT_EQ(rig.control->nextfire, 2.25f);
}

TEST(FiringTest, EitherTriggerFires) {
  struct Case {
    bool fire1;
    bool stick_shown;
    bool fires;
  };
  for (Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
    TrooperRig rig;
    rig.make_trooper();
    rig.world.input().set_fire_source(c.fire1);
    // The rig gives the second stick the strip from x 640 to 1280, so this point lands on it. The
    // finger goes down without a later move, and that alone has to fire.
    if (c.stick_shown) rig.stick("RightThumbStick")->finger_down(1, {900, 400});
    rig.frame();
    EXPECT_EQ(rig.active_shots(), c.fires ? 1 : 0) << c.fire1 << c.stick_shown;
  }
}

TEST(FiringTest, MuzzleFollowsTheTroopersStance) {
  struct Case {
    int playerstatus;
    bool walking_back;
    bool from_stand_point;
  };
  const Case cases[] = {
      {1, false, true}, {2, false, false}, {2, true, true}, {3, false, false}, {3, true, false}};
  for (const Case& c : cases) {
    TrooperRig rig;
    rig.make_trooper({10, 0.1f, 10}, 90);
    // Muzzles tilted apart, so the shot's rotation tells which one it took.
    rig.gun_w->set_local_rotation(Quat::euler(-10, 0, 0));
    rig.gun_s->set_local_rotation(Quat::euler(5, 0, 0));
    rig.control->playerstatus = c.playerstatus;
    rig.control->iswalkingback = c.walking_back;
    // Calling the method directly keeps a frame from working out `playerstatus` and
    // `iswalkingback` anew before the shot.
    rig.control->firingbullets();
    Object* shot = last_active(rig.world, "Bullet");
    ASSERT_NE(shot, nullptr);
    Object* muzzle = c.from_stand_point ? rig.gun_s : rig.gun_w;
    EXPECT_LT(distance(shot->position(), muzzle->position()), 1e-5f) << c.playerstatus;
    // The muzzles are pitched 15 degrees apart, a dot product of about 0.966, while 0.99999 allows
    // about a quarter of a degree.
    EXPECT_GT(dot(shot->forward(), muzzle->forward()), 0.99999f) << c.playerstatus;
    // Shots fly along the trooper's facing (here +x) at 5 units a second.
    Vec3 v = shot->get<Body>()->velocity;
    // A velocity along the muzzle tilted by 10 degrees would have x near 4.92 and fail, so this
    // also shows that the tilt does not slow the shot along x.
    EXPECT_NEAR(v.x, 5, 1e-4f);
    EXPECT_NEAR(v.z, 0, 1e-4f);
  }
}

TEST(FiringTest, CountedWeaponsNeverGoBelowZeroAndStillFire) {
  struct Case {
    const char* weapon;
    int* charges;
    const char* shot_name;
  };
  const Case cases[] = {{"laser", &TheVariables::laser, "Laser"},
                        {"rocket", &TheVariables::rocket, "Rocket"}};
  for (const Case& c : cases) {
    TrooperRig rig;
    rig.make_trooper();
    TheVariables::weapontype = c.weapon;
    *c.charges = 1;
    Text* counter = std::string(c.weapon) == "laser" ? rig.laser_txt : rig.rocket_txt;
    rig.control->firingbullets();
    EXPECT_EQ(*c.charges, 0) << c.weapon;
    EXPECT_EQ(counter->text, "0");
    // Back-to-back calls launch without time passing: the rate of fire is not checked inside
    // `firingbullets`. One charge and three calls leave the counter at 0 and three shots active.
    rig.control->firingbullets();
    rig.control->firingbullets();
    EXPECT_EQ(*c.charges, 0) << c.weapon;
    EXPECT_EQ(counter->text, "0");
    int shots = 0;
    for (Object* o : rig.world.objects())
      if (o->name == c.shot_name && o->active_in_hierarchy()) ++shots;
    EXPECT_EQ(shots, 3) << c.weapon;
  }
}

TEST(FiringTest, TheSoundSwapComesAfterTheFiringCheckOfTheSameFrame) {
  TrooperRig rig;
  rig.make_trooper();
  rig.audio->clip = "gun_normal";
  TheVariables::weapontype = "laser";
  TheVariables::weaponchange = 1;
  rig.world.input().set_fire_source(true);
  rig.frame();
  EXPECT_EQ(rig.audio->played_clip(), "gun_normal");
  EXPECT_EQ(rig.audio->clip, "gun_laser");
  EXPECT_EQ(TheVariables::weaponchange, 0);
  EXPECT_EQ(rig.active_shots(), 1);
  // A wait of 0.25 s is 15 frames, and the strict comparison may need one more, so 16 frames reach
  // a second shot, now with the new clip.
  rig.frame(16);
  EXPECT_EQ(rig.audio->played_clip(), "gun_laser");
  // An unknown weapon keeps the clip.
  TheVariables::weapontype = "grenade";
  TheVariables::weaponchange = 1;
  rig.frame();
  EXPECT_EQ(rig.audio->clip, "gun_laser");
}

TEST(FiringTest, NoShotAndNextFireUnchangedUnlessPlaying) {
  TrooperRig rig;
  rig.make_trooper();
  rig.world.input().set_fire_source(true);
  for (const char* status :
       {battle_status::kPaused, battle_status::kNotStarted, battle_status::kGameOver,
        battle_status::kPlayerDead, battle_status::kLoading2}) {
    TheVariables::status = status;
    float before = rig.control->nextfire;
    rig.frame(20);
    EXPECT_EQ(rig.control->nextfire, before) << status;
    EXPECT_EQ(rig.active_shots(), 0) << status;
    EXPECT_EQ(rig.audio->play_count(), 0u) << status;
  }
}

TEST(FiringTest, ReloadHoldsStillForOneSecondButNotWhileWalking) {
  TrooperRig rig;
  rig.make_trooper();
  rig.world.input().set_key(Key::Left, true);
  rig.frame();
  ASSERT_EQ(rig.control->playerstatus, 2);
  rig.control->LoadGun();
  EXPECT_EQ(rig.anim->trigger_count("LoadGun"), 0);
  EXPECT_EQ(rig.control->playerstatus, 2);

  rig.world.input().set_key(Key::Left, false);
  // The status is worked out in a frame, so one has to pass after the key is let go; until then it
  // would still be 2 and refuse the reload.
  rig.frame();
  rig.control->LoadGun();
  EXPECT_EQ(rig.anim->trigger_count("LoadGun"), 1);
  EXPECT_EQ(rig.control->playerstatus, 3);
  // It still fires while reloading, from the walking muzzle.
  rig.world.input().set_fire_source(true);
  rig.frame();
  Object* shot = last_active(rig.world, "Bullet");
  ASSERT_NE(shot, nullptr);
  EXPECT_LT(distance(shot->position(), rig.gun_w->position()), 1e-5f);
  // Together with the frame before, this is 58 frames or 0.97 s of the reload; three more make 61
  // frames, 1.02 s, past the full second.
  rig.frame(57);
  EXPECT_EQ(rig.control->playerstatus, 3);
  rig.frame(3);
  EXPECT_NE(rig.control->playerstatus, 3);
}

TEST(FiringTest, AnExhaustedPoolLaunchesNothingButTheShotCounts) {
  TrooperRig rig;
  // The pool fills in the frame run by `make_trooper`, so its limits must be set before that call.
  rig.lasers->pooledAmount = 1;
  rig.lasers->willGrow = false;
  rig.make_trooper();
  TheVariables::weapontype = "laser";
  TheVariables::laser = 5;
  rig.control->firingbullets();
  rig.control->firingbullets();
  EXPECT_EQ(rig.active_shots(), 1);
  EXPECT_EQ(TheVariables::laser, 3);
  EXPECT_EQ(rig.laser_txt->text, "3");
  EXPECT_EQ(rig.audio->play_count(), 2u);
  EXPECT_EQ(rig.lasers->SquadLaserObjects.size(), 1u);
}

}  // namespace
}  // namespace vx
