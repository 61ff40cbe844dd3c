// The real battle screen, opened through the application: what it is made
// of, and a few paths through it by taps, keys and touches.
#include <gtest/gtest.h>

#include "battle/game_controller.hpp"
#include "content/application.hpp"
#include "platform/animator.hpp"
#include "platform/memory_store.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/touch_controls.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"
#include "trooper/pools.hpp"

namespace vx {
namespace {

using V = TheVariables;
// run() multiplies by a literal 60, so changing this step alone would make its seconds wrong.
constexpr double kFrame = 1.0 / 60.0;

// Starts the real application in a new world with an in-memory store for each test, so nothing
// saved by one test reaches the next.
class BattleScreenTest : public ::testing::Test {
 protected:
  // The static values are cleared before the application starts, and the squad is set only after
  // 66 frames of start-up, so nothing written during start-up can replace it.
  void SetUp() override {
    reset_the_variables();
    start_application(world, store);
    run(1.1);
    V::squad = {0, 1, 2};
    V::squadstatus = {1, 1, 1};
  }
  // The guide flag must be written before the screen is requested. With 0 the battle is already
  // playing after these 18 frames; with 1 it stays at kNotStarted until the guide is dismissed.
  void open(int guide = 0) {
    V::guide = guide;
    world.find("SceneController")->get<SceneController>()->GameScene();
    run(0.3);
  }
  void run(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  // Presses and releases the pointer at the control's centre, with a step after each so that both
  // states are seen by a frame. A failed ASSERT leaves only this helper, and the test that called
  // it carries on.
  void tap(const char* control) {
    Object* o = world.find(control);
    ASSERT_NE(o, nullptr) << control;
    Widget* w = o->get<Button>();
    ASSERT_NE(w, nullptr) << control;
    Vec2 at = w->rect().center();
    world.input().set_pointer(at, true);
    world.step(kFrame);
    world.input().set_pointer(at, false);
    world.step(kFrame);
  }
  // Null once the battle has been left, which the last test relies on.
  Object* trooper() { return world.find_with_tag("Player"); }

  World world{11};
  MemoryStore store;
};

TEST_F(BattleScreenTest, OpensWithEverythingTheBattleLooksUp) {
  open();
  EXPECT_EQ(V::status, battle_status::kPlaying);
  Object* screen = world.find_with_tag("Game");
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(trooper(), nullptr);
  EXPECT_EQ(trooper()->name, "Shreder");
  EXPECT_EQ(world.find_all_with_tag("Player").size(), 1u);
  Object* eye = world.find_with_tag("cameraplayer");
  ASSERT_NE(eye, nullptr);
  EXPECT_TRUE(eye->get<Camera>()->enabled);  // the close view is the default
  auto* control = trooper()->get<PlayerController>();
  ASSERT_NE(control, nullptr);
  // A reference tests false when nothing is assigned, so this one check covers the muzzle points,
  // shield and camera together.
  EXPECT_TRUE(control->gunPoint_W && control->gunPoint_S && control->shield && control->playercam);
  EXPECT_TRUE(control->bulletpooler && control->laserpooler && control->rocketpooler);
  EXPECT_TRUE(control->lasertxt && control->rockettxt && control->healthSlider);
  EXPECT_NE(control->MoveThumbStick.get(), nullptr);
  EXPECT_NE(control->ShootThumbStick.get(), nullptr);
  EXPECT_EQ(world.find_with_tag("shield"), nullptr);  // shown only by the shield power-up

  Object* pooler = world.find_with_tag("pooler");
  ASSERT_NE(pooler, nullptr);
  // The exact pool sizes are pinned here, so changing the number of pooled objects in the screen
  // means changing these lines too.
  EXPECT_EQ(pooler->get<PoolerSquadBullet>()->SquadBulletObjects.size(), 8u);
  EXPECT_EQ(pooler->get<PoolerSquadLaser>()->SquadLaserObjects.size(), 8u);
  EXPECT_EQ(pooler->get<PoolerSquadRocket>()->SquadRocketObjects.size(), 3u);
  EXPECT_EQ(pooler->get<PoolerMarineBullet>()->MarineBulletObjects.size(), 20u);
  EXPECT_EQ(pooler->get<PoolerMarineExplosion>()->MarineExplosionObjects.size(), 4u);

  for (const char* name : {"Canvas", "HealthSlider", "LaserTxt", "RocketTxt", "HealthTxt",
                           "SpeedTxt", "ShieldTxt", "GhostTxt", "SoundEffects", "PauseBtn",
                           "MapCamera", "MapCameraShell", "FarCamera", "ActionsRight"})
    EXPECT_NE(world.find(name), nullptr) << name;
  EXPECT_EQ(world.find("ActionsLeft"), nullptr);  // right-handed shooting
  // Null here means hidden rather than absent: the later tests find the popup after a pause and
  // the guide when its flag is set.
  EXPECT_EQ(world.find("Popup"), nullptr);
  EXPECT_EQ(world.find("QuickGuide"), nullptr);
  EXPECT_EQ(world.find("LargeMap"), nullptr);
  EXPECT_EQ(world.find("HealthTxt")->get<Text>()->text, "1");
  auto* sticks = world.find("TouchControls")->get<TouchControls>();
  ASSERT_NE(sticks->thumbstick("LeftThumbStick"), nullptr);
  // One point well inside each side is enough to show that the left and right sticks have not been
  // swapped.
  EXPECT_TRUE(sticks->thumbstick("LeftThumbStick")->area.contains({100, 400}));
  EXPECT_TRUE(sticks->thumbstick("RightThumbStick")->area.contains({1200, 400}));
  auto* map = world.find("MapCamera")->get<Camera>();
  EXPECT_TRUE(map->orthographic);
  EXPECT_GT(map->viewport.x, 0.5f);
  EXPECT_LT(map->viewport.y, 0.5f);
}

TEST_F(BattleScreenTest, PauseAndResumeByTaps) {
  open();
  tap("PauseBtn");
  // The tap has already stepped two frames; three more leave room for the pause to be applied and
  // the popup shown.
  run(0.05);
  EXPECT_EQ(V::status, battle_status::kPaused);
  EXPECT_EQ(world.time_scale(), 0);
  ASSERT_NE(world.find("Popup"), nullptr);
  EXPECT_EQ(world.find("HeaderPopup")->get<Text>()->text, "Game Paused");
  // Game time is stopped at this point, so this also shows that pointer input still reaches
  // buttons at a time scale of 0.
  tap("PopupPlayBtn");
  run(0.05);
  EXPECT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(world.time_scale(), 1);
  EXPECT_EQ(world.find("Popup"), nullptr);
}

TEST_F(BattleScreenTest, KeysAndTouchWalkTheTrooper) {
  open();
  Vec3 start = trooper()->position();
  world.input().set_key(Key::Up, true);
  run(1);
  world.input().set_key(Key::Up, false);
  Vec3 walked = trooper()->position() - start;
  // One second of walking covers about 3.6 units; the tolerance allows for the frames spent
  // starting.
  EXPECT_NEAR(walked.z, 3.6f, 0.2f);  // the close view walks along the facing
  // No step has run since the key was released, so the flag still shows the last walking frame.
  EXPECT_TRUE(trooper()->get<Animator>()->get_bool("IsWalking"));

  // A finger on the left half drags the movement stick upward.
  start = trooper()->position();
  // The first contact needs a frame of its own: the stick takes it as the start, and the next
  // position, 200 units higher, as the drag.
  world.input().set_touch(1, {300, 500}, true);
  world.step(kFrame);
  world.input().set_touch(1, {300, 300}, true);
  run(1);
  world.input().set_touch(1, {300, 300}, false);
  run(0.1);
  // The bound is looser than the 3.6 units of the key walk, since only the direction and a good
  // part of the distance matter here.
  EXPECT_GT(trooper()->position().z - start.z, 2.5f);
}

TEST_F(BattleScreenTest, FireSendsPooledShotsAlongTheFacing) {
  open();
  auto* pool = world.find_with_tag("pooler")->get<PoolerSquadBullet>();
  world.input().set_fire_source(true);
  run(1);
  world.input().set_fire_source(false);
  // Counts the pool's active entries, which are the shots in use at this moment, not the total
  // fired during the second.
  int active = 0;
  for (const ObjectRef& shot : pool->SquadBulletObjects)
    if (shot->active_self()) {
      ++active;
      EXPECT_EQ(shot->tag, "playershot");
      // The trooper faces along z, so the whole shot speed of 5 shows in that one component.
      EXPECT_NEAR(shot->get<Body>()->velocity.z, 5, 1e-4f);
    }
  EXPECT_GE(active, 3);
  EXPECT_EQ(trooper()->get<AudioSource>()->played_clip(), "gun_normal");
}

TEST_F(BattleScreenTest, TheGuideWaitsForItsPlayButton) {
  open(1);
  EXPECT_EQ(V::status, battle_status::kNotStarted);
  EXPECT_NE(world.find("QuickGuide"), nullptr);
  EXPECT_EQ(world.find("MapCamera"), nullptr);
  // Waits 306 frames to show that the guide does not close by itself after a delay.
  run(5.1);
  EXPECT_EQ(V::status, battle_status::kNotStarted);
  tap("GuidePlayBtn");
  // The tap only moves the battle on to this loading state; play begins within the next 30 frames,
  // when the guide is hidden and the map shown.
  EXPECT_EQ(V::status, battle_status::kLoading2);
  run(0.5);
  EXPECT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(world.find("QuickGuide"), nullptr);
  EXPECT_NE(world.find("MapCamera"), nullptr);
}

TEST_F(BattleScreenTest, JumpButtonReachesTheTrooper) {
  open();
  tap("ActionsRightJumpBtn");
  // The press spans two frames yet must fire the trigger exactly once.
  EXPECT_EQ(trooper()->get<Animator>()->trigger_count("Jump"), 1);
  tap("ActionsRightRollBtn");
  EXPECT_EQ(trooper()->get<Animator>()->trigger_count("RollForward"), 1);
}

TEST_F(BattleScreenTest, LeavingReturnsToTheMainMenuWithNothingLeftBehind) {
  // Counted on the main menu before the battle opens, as the figure to return to at the end.
  std::size_t before = world.object_count();
  open();
  V::marinekilled = 2;
  tap("PauseBtn");
  run(0.05);
  tap("PopupLeaveBtn");
  EXPECT_EQ(V::status, battle_status::kSaved);
  EXPECT_NE(world.find("LeavingPanel"), nullptr);
  // Leaving is not immediate: the panel shows first, and these 108 frames let the switch to the
  // main menu finish.
  run(1.8);
  EXPECT_EQ(V::currentscene, "main");
  EXPECT_EQ(world.find_with_tag("Game"), nullptr);
  EXPECT_EQ(trooper(), nullptr);
  // Walks the whole world rather than the screen's children, so shots kept outside the screen
  // object would be caught too.
  for (Object* o : world.objects()) {
    EXPECT_NE(o->tag, "playershot") << o->name;
    EXPECT_NE(o->tag, "bullet") << o->name;
  }
  // The main menu that opened is a fresh copy of the one left, so the
  // count of objects is back where it was.
  EXPECT_EQ(world.object_count(), before);
}

}  // namespace
}  // namespace vx
