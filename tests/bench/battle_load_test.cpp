// The desktop benchmark's battle load plays a full battle through the
// game's inputs alone: the trooper walks and fires from the thumbsticks,
// and taps on the HUD take rockets and the shield. (Its cloak taps land
// while the 8 s shield is still on, and the cloak refuses them.)
#include "bench/load/battle_load.hpp"

#include <gtest/gtest.h>

#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

TEST(BattleLoadTest, AFullBattlePlaysThroughTheSticksAndTheHud) {
  reset_the_variables();
  MemoryStore store;
  World world(1);
  start_application(world, store);
  bench::BattleLoad load(world);

  bool rockets = false, shielded = false;
  Vec3 entered{};
  bool placed = false;
  int frame = 1;
  for (; frame <= 60 * 12; ++frame) {
    load.before_frame(frame);
    world.step(1.0 / 60.0);
    if (Object* trooper = world.find_with_tag("Player"); trooper != nullptr && !placed) {
      entered = trooper->position();
      placed = true;
    }
    rockets = rockets || TheVariables::weapontype == "rocket";
    shielded = shielded || TheVariables::trooperstatus == 6;
  }
  EXPECT_TRUE(load.ready());
  EXPECT_EQ(TheVariables::status, "Playing");
  EXPECT_EQ(load.drovaks(), bench::BattleLoad::kDrovaks) << "the field is kept full";
  ASSERT_TRUE(placed);
  Object* trooper = world.find_with_tag("Player");
  ASSERT_NE(trooper, nullptr) << "topped up, the trooper never falls";
  EXPECT_GT((trooper->position() - entered).length(), 1.0f) << "the movement stick walks it";
  EXPECT_GT(TheVariables::marinekilled, 0) << "the shooting stick fires";
  EXPECT_TRUE(rockets) << "the rocket button was tapped";
  EXPECT_TRUE(shielded) << "the shield button was tapped";
  reset_the_variables();
}

}  // namespace
}  // namespace vx
