// The power-ups in the real battle screen, opened through the application:
// the HUD buttons by taps, the pickups and generators on the battle ground,
// and effects that outlive the trooper who started them.
#include <gtest/gtest.h>

#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/world.hpp"
#include "powerups/health_generator.hpp"
#include "powerups/power_up_generator.hpp"
#include "powerups/power_ups.hpp"
#include "scenes/scene_controller.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"
#include "tests/battle/real_battle.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

using V = TheVariables;

// Drives the power-ups through the real battle screen: taps on HUD buttons by name, frames of game
// time, then checks on the shared variables, the trooper and the button images. The fixture starts
// each of its tests with a running battle and a trooper on the field, and fetches the HUD
// component once the base set-up has built the scene. The opening test builds its own world
// instead, because it needs the moment before a trooper stands there. Time matters throughout:
// effects end by delayed calls, so the tests run just past those moments.
class BattleHudTest : public test::RealBattle {
 protected:
  BattleHudTest() : RealBattle(11) {}
  void SetUp() override {
    RealBattle::SetUp();
    ASSERT_EQ(V::status, battle_status::kPlaying);
    ASSERT_NE(trooper(), nullptr);
    power = world.find("Canvas")->get<PowerUps>();
    ASSERT_NE(power, nullptr);
  }
  // Looked up on each call rather than stored, because a fallen trooper is replaced by another
  // object. control() goes through this lookup without a null check, so it may be called only
  // while somebody is on the field.
  Object* trooper() { return world.find_with_tag("Player"); }
  PlayerController* control() { return trooper()->get<PlayerController>(); }
  Image& look(const char* button) { return *world.find(button)->get<Image>(); }
  std::string counter(const char* name) { return world.find(name)->get<Text>()->text; }

  PowerUps* power = nullptr;
};

// The trooper takes the field 0.2 s after the battle opens; a power-up
// pressed before that finds nobody and keeps its charge.
TEST(BattleOpeningTest, PowerUpsPressedBeforeTheTrooperEntersKeepTheirCharges) {
  // The battle state is global and outlives the World, and this test has no fixture to reset it,
  // so it does so here and again at its end.
  reset_the_variables();
  World world{11};
  MemoryStore store;
  auto run = [&world](int frames) {
    for (int i = 0; i < frames; ++i) world.step(1.0 / 60.0);
  };
  start_application(world, store);
  run(66);
  V::squad = {0, 1, 2};
  V::squadstatus = {1, 1, 1};
  V::guide = 0;
  world.find("SceneController")->get<SceneController>()->GameScene();
  run(2);
  ASSERT_EQ(V::status, battle_status::kPlaying);
  ASSERT_EQ(world.find_with_tag("Player"), nullptr);
  auto* power = world.find("Canvas")->get<PowerUps>();
  const int ghost = V::ghost, speed = V::speed, shield = V::shield;
  // Each tap takes two frames, one pressed and one released. With the two frames run above, that
  // makes 8 frames or about 0.13 s, still short of the 0.2 s entry.
  for (const char* button : {"GhostBtn", "SpeedBtn", "ShieldBtn"}) {
    Vec2 at = world.find(button)->get<Button>()->rect().center();
    world.input().set_pointer(at, true);
    run(1);
    world.input().set_pointer(at, false);
    run(1);
  }
  ASSERT_EQ(world.find_with_tag("Player"), nullptr);
  EXPECT_EQ(V::ghost, ghost);
  EXPECT_EQ(V::speed, speed);
  EXPECT_EQ(V::shield, shield);
  EXPECT_FALSE(power->isGhost);
  EXPECT_EQ(world.find("GhostBtn")->get<Image>()->sprite, power->BtnBorder);

  // Once it stands on the field the ghost cloaks it.
  run(12);
  ASSERT_NE(world.find_with_tag("Player"), nullptr);
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
  power->PowerUpGhost();
  EXPECT_EQ(V::ghost, ghost - 1);
  // The press only asks for the cloak; the trooper takes up the request in its next frame.
  run(1);
  EXPECT_EQ(V::trooperstatus, trooper_status::kCloaked);
  reset_the_variables();
}

TEST_F(BattleHudTest, TheButtonsReachThePowerUps) {
  EXPECT_EQ(power->player.get(), trooper());
  // Full life would make the health button refuse. Taking 60 from 100 leaves 40, and the expected
  // sum holds as long as Healthval is at most 60.
  control()->TakeDamage(60);
  tap("HealthBtn");
  EXPECT_EQ(V::life, 40 + power->Healthval);
  EXPECT_EQ(V::health, 0);
  EXPECT_EQ(counter("HealthTxt"), "0");
  EXPECT_EQ(world.find("HealthBtnLabel")->get<Text>()->text, "Health");

  tap("ShieldBtn");
  EXPECT_EQ(V::trooperstatus, trooper_status::kCannotBeHit);
  Object* shield = control()->shield.get();
  ASSERT_NE(shield, nullptr);
  EXPECT_TRUE(shield->active_self());
  EXPECT_EQ(world.find_with_tag("shield"), shield);
  // The extra half second covers the shield's switch-off, during which the object is still active
  // after the protection has ended.
  run(power->ShieldTime + 0.5);
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
  EXPECT_FALSE(shield->active_self());

  tap("LaserBtn");
  EXPECT_EQ(V::weapontype, "laser");
  EXPECT_EQ(look("LaserBtn").sprite, power->BtnFill);
}

TEST_F(BattleHudTest, JumpAndRollButtonsProtectTheTrooperBriefly) {
  // Both buttons are tried in one battle, so the ready state checked after the jump is also the
  // state the roll starts from.
  for (const char* button : {"ActionsRightJumpBtn", "ActionsRightRollBtn"}) {
    tap(button);
    EXPECT_EQ(V::trooperstatus, trooper_status::kCannotBeHit) << button;
    run(0.8);
    EXPECT_EQ(V::trooperstatus, trooper_status::kReady) << button;
  }
}

TEST_F(BattleHudTest, TheGroundHoldsPickupsAndGeneratorsHaveMadeTheirFirst) {
  std::vector<Object*> pickups = world.find_all_with_tag("PowerUp");
  int generators = 0;
  for (Object* o : world.objects())
    if (o->get<PowerUpGenerator>() != nullptr || o->get<HealthGenerator>() != nullptr) {
      ++generators;
      Vec3 at = o->position();
      EXPECT_TRUE(at.x > 0 && at.x < 40 && at.z > 0 && at.z < 40) << o->name;
    }
  EXPECT_GE(generators, 1);
  // One from each generator, and those lying there from the start.
  EXPECT_GT(static_cast<int>(pickups.size()), generators);
  for (Object* p : pickups) {
    Vec3 at = p->position();
    EXPECT_TRUE(at.x > 0 && at.x < 40 && at.z > 0 && at.z < 40) << p->name;
    // A pickup hangs under no other object, so its position does not depend on the generator that
    // made it.
    EXPECT_EQ(p->parent(), nullptr) << p->name;
  }
}

TEST_F(BattleHudTest, WalkingIntoAPickupRaisesItsCounter) {
  Object* laser = world.find("LaserPickup");
  ASSERT_NE(laser, nullptr);
  std::size_t before = world.find_all_with_tag("PowerUp").size();
  Vec3 at = laser->position();
  // The trooper is set down on the spot; the pickup is taken only when the following frames let
  // the physics report the touch.
  trooper()->set_position({at.x, 0.1f, at.z});
  run(0.1);
  EXPECT_GT(V::laser, 20);
  EXPECT_EQ(counter("LaserTxt"), std::to_string(V::laser));
  EXPECT_EQ(world.find_all_with_tag("PowerUp").size(), before - 1);
}

TEST_F(BattleHudTest, LeavingTheBattleTakesTheGeneratedPickupsAlong) {
  tap("PauseBtn");
  run(0.05);
  tap("PopupLeaveBtn");
  run(1.8);
  // Asserted first, because the missing pickups mean something only once the battle scene has been
  // left.
  ASSERT_EQ(V::currentscene, "main");
  EXPECT_TRUE(world.find_all_with_tag("PowerUp").empty());
}

TEST_F(BattleHudTest, TheNextTrooperTakesTheFieldWithTheNormalGun) {
  tap("LaserBtn");
  ASSERT_EQ(V::weapontype, "laser");
  // A blow of 500 is far above the full life of 100, so the trooper falls at once.
  control()->TakeDamage(500);
  run(3.2);
  ASSERT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(trooper()->name, "Venom");
  EXPECT_EQ(power->player.get(), trooper());
  EXPECT_EQ(V::weapontype, "normal");
  EXPECT_EQ(look("LaserBtn").sprite, power->BtnBorder);
  // Choosing a weapon fades its button, so full alpha shows that the colour was reset along with
  // the sprite.
  EXPECT_FLOAT_EQ(look("LaserBtn").color.a, 1);
}

// A boost belongs to its trooper: it ends when that trooper falls, and the
// next trooper keeps its own speed, before and after the boost would have
// ended, and through a boost of its own.
TEST_F(BattleHudTest, ASpeedBoostEndsWithTheTrooperThatHadIt) {
  float first_speed = control()->speed;
  tap("SpeedBtn");
  EXPECT_FLOAT_EQ(control()->speed, first_speed * 1.75f);
  control()->TakeDamage(500);
  run(0.1);
  EXPECT_FALSE(power->isSpeed);
  EXPECT_EQ(look("SpeedBtn").sprite, power->BtnBorder);
  // The delayed end has to be cancelled with the boost, or it would still run while the next
  // trooper is on the field.
  EXPECT_FALSE(power->is_invoking("SpeedDone"));
  run(3.1);
  ASSERT_EQ(trooper()->name, "Venom");
  const float own_speed = control()->speed;
  // The speeds must differ, or the first trooper's speed wrongly restored could not be told from
  // the second one's own.
  ASSERT_NE(own_speed, first_speed);
  run(power->SpeedTime + 0.5);
  EXPECT_FLOAT_EQ(control()->speed, own_speed);

  tap("SpeedBtn");
  EXPECT_FLOAT_EQ(control()->speed, own_speed * 1.75f);
  // A boost ends half a second after SpeedTime; 0.6 leaves a tenth to spare.
  run(power->SpeedTime + 0.6);
  EXPECT_FALSE(power->isSpeed);
  EXPECT_FLOAT_EQ(control()->speed, own_speed);
}

}  // namespace
}  // namespace vx
