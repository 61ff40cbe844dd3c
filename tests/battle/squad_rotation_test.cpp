// Placing and replacing the trooper, the views it enters with, the squad
// icons, and the two ends of a battle that the state machine leads to.
#include <gtest/gtest.h>

#include "platform/memory_store.hpp"
#include "state/battle_status.hpp"
#include "state/trooper_status.hpp"
#include "tests/battle/battle_rig.hpp"

namespace vx {
namespace {

using test::BattleRig;
using V = TheVariables;

// Copies the sprites of the three slot icons in slot order, so one comparison covers the whole row
// and a mismatch prints all three.
std::array<std::string, 3> frames_of(const BattleRig& rig) {
  return {rig.frames[0]->sprite, rig.frames[1]->sprite, rig.frames[2]->sprite};
}

TEST(SquadRotationTest, IconFramesFollowTheSquad) {
  // Two slots can hold the same trooper, so the number in `trooper` does not say which icon is
  // active. With squad {0, 1, 0} and trooper 0, slot 1 is active while it lives and slot 3 waits;
  // once slots 1 and 2 have fallen, slot 3 is the active one. The first living slot that holds the
  // trooper wins, and a fallen slot reads PlayerDead whatever it holds.
  struct Case {
    std::array<int, 3> squad;
    std::array<int, 3> alive;
    int trooper;
    std::array<std::string, 3> frames;
  };
  const Case cases[] = {
      {{0, 1, 0}, {1, 1, 1}, 0, {"PlayerActive", "PlayerWaiting", "PlayerWaiting"}},
      {{0, 1, 0}, {0, 1, 1}, 1, {"PlayerDead", "PlayerActive", "PlayerWaiting"}},
      {{0, 1, 0}, {0, 0, 1}, 0, {"PlayerDead", "PlayerDead", "PlayerActive"}},
      {{0, 1, 0}, {0, 0, 0}, 0, {"PlayerDead", "PlayerDead", "PlayerDead"}},
      {{2, 2, 5}, {1, 1, 1}, 2, {"PlayerActive", "PlayerWaiting", "PlayerWaiting"}},
      {{2, 5, 5}, {0, 1, 1}, 5, {"PlayerDead", "PlayerActive", "PlayerWaiting"}},
      // Slot 1 keeps its frame when it holds neither the trooper nor a fall.
      {{3, 4, 5}, {1, 1, 1}, 7, {"keep", "PlayerWaiting", "PlayerWaiting"}},
  };
  for (const Case& c : cases) {
    BattleRig rig;
    rig.open();
    // A marker that survives only where the update leaves slot 1 alone, which is expected in the
    // last case and nowhere else.
    rig.frames[0]->sprite = "keep";
    V::squad = c.squad;
    V::squadstatus = c.alive;
    V::trooper = c.trooper;
    rig.controller->UpdateSquadIconStatus();
    EXPECT_EQ(frames_of(rig), c.frames) << c.trooper;
  }
}

TEST(SquadRotationTest, ResetPlayerStatsRaisesChargesToTheirFloorsOnly) {
  struct Case {
    int before;
    int small_charge;  // health, speed, shield, grenade, ghost
    int laser;
    int rocket;
  };
  // The values straddle the three floors of 1, 20 and 2. From 1, the laser goes up to 20 and the
  // rockets to 2 while the small charges stay; from 19 only the laser moves; from 35 nothing does.
  const Case cases[] = {{-3, 1, 20, 2},   {0, 1, 20, 2},    {1, 1, 20, 2},   {2, 2, 20, 2},
                        {19, 19, 20, 19}, {20, 20, 20, 20}, {35, 35, 35, 35}};
  for (const Case& c : cases) {
    BattleRig rig;
    rig.open();
    // Life starts below zero, as after a heavy hit, and has to come out at 100 in each case. The
    // kill count belongs to the battle and not to the trooper, so the 4 set below must survive.
    V::life = -20;
    V::health = V::speed = V::shield = V::grenade = V::ghost = c.before;
    V::laser = V::rocket = c.before;
    V::marinekilled = 4;
    rig.controller->ResetPlayerStats();
    EXPECT_EQ(V::life, 100) << c.before;
    for (int charge : {V::health, V::speed, V::shield, V::grenade, V::ghost})
      EXPECT_EQ(charge, c.small_charge) << c.before;
    EXPECT_EQ(V::laser, c.laser) << c.before;
    EXPECT_EQ(V::rocket, c.rocket) << c.before;
    EXPECT_EQ(V::marinekilled, 4);
  }
}

TEST(SquadRotationTest, ResetGameBoardShowsEachChargeInItsOwnText) {
  BattleRig rig;
  rig.open();
  const char* names[] = {"HealthTxt", "SpeedTxt", "ShieldTxt", "LaserTxt", "RocketTxt", "GhostTxt"};
  Text* texts[6];
  // The texts are made after open(), so ResetGameBoard cannot rely on references taken while the
  // battle opened and has to find them when it runs.
  for (int i = 0; i < 6; ++i) texts[i] = &rig.world.create(names[i], rig.screen).add<Text>();
  // Six different values, so a charge written to another's text shows up as a mismatch.
  V::health = 3;
  V::speed = 4;
  V::shield = 5;
  V::laser = 26;
  V::rocket = 7;
  V::ghost = 8;
  rig.controller->ResetGameBoard();
  const char* shown[] = {"3", "4", "5", "26", "7", "8"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(texts[i]->text, shown[i]) << names[i];
}

TEST(SquadRotationTest, TheFirstLivingSlotEntersAtTheRecordedPose) {
  BattleRig rig;
  V::squad = {4, 6, 4};
  V::squadstatus = {0, 1, 1};
  V::trooper = 1;  // the trooper last shown on the squad screen
  V::tropperRotY = 90;
  rig.open();
  rig.frame();
  // Portrait sprites count from 1: trooper 4 shows Squad5 and trooper 6 shows Squad7, while the
  // object checked below carries the plain number in its name.
  EXPECT_EQ(rig.portraits[0]->sprite, "Squad5");
  EXPECT_EQ(rig.portraits[1]->sprite, "Squad7");
  EXPECT_EQ(rig.frames[0]->sprite, "PlayerDead");
  rig.run(0.2);
  Object* trooper = rig.player();
  ASSERT_NE(trooper, nullptr);
  EXPECT_EQ(trooper->name, "Trooper6");
  EXPECT_EQ(V::trooper, 6);
  EXPECT_EQ(rig.controller->trooper.get(), trooper);
  // Only the heading was set above; 15 and 24 are the x and z that a new battle records in
  // tropperX and tropperZ.
  EXPECT_EQ(trooper->position(), (Vec3{15, 0.1f, 24}));
  EXPECT_NEAR(trooper->euler_angles().y, 90, 1e-3f);
  EXPECT_EQ(frames_of(rig),
            (std::array<std::string, 3>{"PlayerDead", "PlayerActive", "PlayerWaiting"}));
}

TEST(SquadRotationTest, EachViewEntersWithItsCameraListenerAndFader) {
  // 1 is the far view and 2 the close one, each a settled state; 11 is a request for the far view
  // that the controller turns into 1 when it has applied it.
  for (int view : {1, 2, 11}) {
    BattleRig rig;
    V::livecamera = view;
    rig.open();
    rig.run(0.25);
    Object* eye = rig.player()->find_child("CloseCamera");
    bool far_on = view == 1;
    bool near_on = view == 2;
    if (view == 11) {
      // A pending request is applied by the controller's next frame.
      EXPECT_EQ(V::livecamera, 1);
      far_on = true;
    }
    // Camera, listener and fader go on and off as one set, and one of the two sets is live at a
    // time: two listeners would both hear the battle, and a fader left on would fade for a view
    // nobody sees.
    EXPECT_EQ(rig.far->get<Camera>()->enabled, far_on) << view;
    EXPECT_EQ(rig.far->get<AudioListener>()->enabled, far_on) << view;
    EXPECT_EQ(rig.far->get<SceneryFader>()->enabled, far_on) << view;
    EXPECT_EQ(eye->get<Camera>()->enabled, near_on) << view;
    EXPECT_EQ(eye->get<AudioListener>()->enabled, near_on) << view;
    EXPECT_EQ(eye->get<SceneryFader>()->enabled, near_on) << view;
    if (view != 11) {
      EXPECT_EQ(rig.controller->MoveThumbStick->background_size, (Vec2{550, 550}));
      EXPECT_EQ(rig.controller->ShootThumbStick->background_size, (Vec2{200, 200}));
    }
  }
}

TEST(SquadRotationTest, AFallenTrooperIsReplacedThreeSecondsLater) {
  BattleRig rig;
  V::squad = {0, 1, 0};
  V::squadstatus = {1, 1, 1};
  rig.open();
  rig.run(0.25);
  // A reference that turns false once the object is destroyed; a plain pointer to the first
  // trooper could not be tested after the replacement.
  ObjectRef first(rig.player());
  V::laser = 35;
  V::rocket = 0;
  V::ghost = 0;
  first->get<PlayerController>()->TakeDamage(150);
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kReloadingPlayer);
  // 2.98 s leaves the fallen trooper in place and 0.03 s more takes the clock past 3 s, so the two
  // checks bracket the delay.
  rig.run(2.98);
  EXPECT_TRUE(first);
  rig.run(0.03);
  EXPECT_FALSE(first);
  EXPECT_EQ(V::status, battle_status::kPlaying);
  // Slot 1 has fallen, so slot 2 is the first living one and its trooper 1 comes in.
  EXPECT_EQ(V::trooper, 1);
  EXPECT_EQ(V::life, 100);
  EXPECT_EQ(V::laser, 35);  // larger charges are kept
  EXPECT_EQ(V::rocket, 2);
  EXPECT_EQ(V::ghost, 1);
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
  ASSERT_NE(rig.player(), nullptr);
  EXPECT_EQ(rig.player()->name, "Trooper1");
  // One object per tag means that the old trooper went together with its camera, and lookups by
  // tag cannot land on a leftover.
  EXPECT_EQ(rig.world.find_all_with_tag("Player").size(), 1u);
  EXPECT_EQ(rig.world.find_all_with_tag("cameraplayer").size(), 1u);
  EXPECT_TRUE(rig.player()->find_child("CloseCamera")->get<Camera>()->enabled);
  EXPECT_EQ(frames_of(rig),
            (std::array<std::string, 3>{"PlayerDead", "PlayerActive", "PlayerWaiting"}));
}

// A wall that a camera's fader can fade, standing in the line of sight.
MeshRenderer& wall(BattleRig& rig, Vec3 at) {
  // The wall belongs to the rig's world; the returned reference is good only while that object
  // lives.
  Object& o = rig.world.create("Wall", rig.screen);
  o.set_position(at);
  auto& r = o.add<MeshRenderer>();
  r.size = {2, 2, 0.5f};
  r.set_fadeable(true);
  return r;
}

TEST(SquadRotationTest, TheNextTrooperEntersWithTheSceneryTheLeavingOneFadedGivenBack) {
  BattleRig rig;
  V::squadstatus = {1, 1, 1};
  rig.open();
  rig.run(0.25);
  Object* eye = rig.player()->find_child("CloseCamera");
  // The trooper stands at z 24 with heading 0, so this puts the eye at z 20 and the wall at z 22
  // falls halfway between them.
  eye->set_local_position({0, 2, -4});
  auto* fader = eye->get<SceneryFader>();
  fader->target = ObjectRef(rig.player());
  MeshRenderer& behind = wall(rig, {15, 1.5f, 22});
  fader->apply();
  // Without a real fade here, the check for 1 at the end would pass for nothing.
  ASSERT_FLOAT_EQ(behind.fade, fader->faded_alpha);
  // Closed by hand, so that finding it active at the end shows that placing the next trooper
  // opened it again.
  rig.controller->startzone->set_active(false);

  rig.player()->get<PlayerController>()->TakeDamage(150);
  rig.run(3.05);
  ASSERT_EQ(V::trooper, 1);
  // The fader sits on the camera that leaves with the old trooper, so it has to give the wall back
  // before it goes.
  EXPECT_EQ(behind.fade, 1);
  EXPECT_TRUE(rig.controller->startzone->active_self());
}

TEST(SquadRotationTest, AReplayGivesBackWhatTheFarFaderFaded) {
  BattleRig rig;
  V::livecamera = 1;
  rig.open();
  rig.run(0.25);
  // The camera at z 16 looks past a wall at z 20 to the trooper at z 24.
  rig.far->set_position({15, 3, 16});
  auto* fader = rig.far->get<SceneryFader>();
  ASSERT_EQ(fader->target.get(), rig.player());
  MeshRenderer& between = wall(rig, {15, 2, 20});
  fader->apply();
  ASSERT_FLOAT_EQ(between.fade, fader->faded_alpha);
  V::status = battle_status::kGameOver;
  rig.play_control->StatusPlaying();
  // The fade as the replay left it, before the frame fades anew for the
  // new trooper, who stands where the old one stood.
  float given_back = 0;
  bool replayed = false;
  rig.world.on_frame_part = [&] {
    // The hook runs inside a frame. The first time it finds the status at Starting, Reload has
    // done its work and the fader has not yet run for the new trooper; later calls are ignored, as
    // they would read the new fade.
    if (V::status != "Starting" || replayed) return;
    replayed = true;
    given_back = between.fade;
  };
  // The first frame takes Reload to Starting, the second takes Starting to Playing.
  rig.frame(2);
  // The hook holds references to locals of this test, so it is taken off before they go.
  rig.world.on_frame_part = nullptr;
  ASSERT_EQ(V::status, battle_status::kPlaying);
  EXPECT_TRUE(fader->enabled) << "the far view is still the live one";
  EXPECT_EQ(given_back, 1);
  EXPECT_FLOAT_EQ(between.fade, fader->faded_alpha) << "and fades again for the new trooper";
}

// A replay from the end-of-battle popup: the lost battle's popup in the far
// or the close view, then the play control.
TEST(SquadRotationTest, AReplayDrawsTheViewThePlayerWasIn) {
  for (int view : {1, 2}) {
    SCOPED_TRACE(view);
    BattleRig rig;
    V::livecamera = view;
    // With a single living slot, one fall ends the battle and brings the popup, which takes about
    // 2.5 s.
    V::squadstatus = {0, 0, 1};
    rig.open();
    rig.run(0.25);
    rig.player()->get<PlayerController>()->TakeDamage(150);
    rig.run(2.6);
    ASSERT_TRUE(rig.popup->active_self());
    rig.play_control->StatusPlaying();
    rig.frame(2);
    ASSERT_EQ(V::status, battle_status::kPlaying);
    EXPECT_EQ(V::livecamera, view);
    // Looked up after the replay, because the trooper and the camera under it are new objects.
    Object* eye = rig.player()->find_child("CloseCamera");
    for (Object* camera : {rig.far, eye}) {
      const bool live = camera == (view == 1 ? rig.far : eye);
      EXPECT_EQ(camera->get<Camera>()->enabled, live) << camera->name;
      EXPECT_EQ(camera->get<AudioListener>()->enabled, live) << camera->name;
      EXPECT_EQ(camera->get<SceneryFader>()->enabled, live) << camera->name;
    }
    // And the next switch still hands over.
    V::livecamera = view == 1 ? 22 : 11;
    // 22 asks for the close view as 11 does for the far one; one frame applies either.
    rig.frame();
    EXPECT_EQ(rig.far->get<Camera>()->enabled, view == 2);
    EXPECT_EQ(eye->get<Camera>()->enabled, view == 1);
  }
}

TEST(BattleEndTest, TheLastFallShowsMissionFailure) {
  BattleRig rig;
  V::squad = {0, 1, 2};
  V::squadstatus = {0, 0, 1};
  rig.open();
  rig.run(0.25);
  rig.player()->get<PlayerController>()->TakeDamage(150);
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kGameOver);
  // 2.45 s is still too early for the popup and 0.07 s more is enough, which puts LoseGame at
  // about 2.5 s after the fall.
  rig.run(2.45);
  EXPECT_FALSE(rig.popup->active_self());
  rig.run(0.07);
  EXPECT_TRUE(rig.popup->active_self());
  EXPECT_EQ(rig.header->text, "Mission Failure");
  EXPECT_EQ(rig.effects->played_clip(), "lost");
  EXPECT_FALSE(rig.map->active_self());
  EXPECT_EQ(frames_of(rig), (std::array<std::string, 3>{"PlayerDead", "PlayerDead", "PlayerDead"}));
  rig.run(2);
  EXPECT_FALSE(rig.music->is_playing());
  // Play again from the popup: the whole squad comes back.
  rig.play_control->StatusPlaying();
  // Two frames for Reload and Starting. Slot 1 had been marked fallen from the outset and is the
  // one that enters, so the reset must come before the next trooper is chosen.
  rig.frame(2);
  EXPECT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(V::squadstatus, (std::array<int, 3>{1, 1, 1}));
  EXPECT_FALSE(rig.popup->active_self());
  EXPECT_EQ(V::trooper, 0);
}

TEST(BattleEndTest, TheWinEndsInMissionCompleteAfterThirtyTwoSeconds) {
  // Declared ahead of the rig, whose world keeps a pointer to it, so that the store is destroyed
  // last.
  MemoryStore store;
  BattleRig rig;
  rig.world.set_store(&store);
  V::squad = {4, 1, 2};
  rig.open();
  rig.run(0.25);
  V::marinekilled = 100;
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kGameOverWon);
  EXPECT_EQ(store.get_int("VX_Max3"), 100);
  // The win takes two frames: the first only notices it, records the score and sets GameOverWon,
  // the second starts the celebration and moves on to GameOver.
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kGameOver);
  EXPECT_TRUE(rig.won->enabled);
  rig.run(2.52);
  EXPECT_EQ(rig.won->text, "Job well done Ryder!");
  // 2.52 + 29.45 = 31.97 s, just short of the 32 s at which the popup replaces the winning texts;
  // the 0.1 s below goes past it.
  rig.run(29.45);
  EXPECT_FALSE(rig.popup->active_self());
  rig.run(0.1);
  EXPECT_TRUE(rig.popup->active_self());
  EXPECT_EQ(rig.header->text, "Mission Complete");
  EXPECT_FALSE(rig.won->enabled);
  EXPECT_FALSE(rig.title->enabled);
  // The trooper celebrated.
  EXPECT_TRUE(rig.player()->get<PlayerController>()->isCelebrating);
}

}  // namespace
}  // namespace vx
