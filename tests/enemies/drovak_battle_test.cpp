// A Drovak in the real battle screen: it enters in the trooper's quadrant 5 s
// after the start, walks up and shoots, and falls to the trooper's fire.
#include <gtest/gtest.h>

#include "battle/game_controller.hpp"
#include "content/battle_screen.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_health.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class DrovakBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    TheVariables::guide = 0;
    world.instantiate(game_screen());
  }
  void TearDown() override { reset_the_variables(); }
  void run(double seconds) {
    const double until = world.time().time + seconds;
    while (world.time().time < until - 1e-9) world.step(kFrame);
  }
  World world{4};
};

TEST_F(DrovakBattleTest, EntersHuntsShootsAndFalls) {
  run(4.9);
  ASSERT_EQ(TheVariables::status, battle_status::kPlaying);
  ASSERT_TRUE(world.find_all_with_tag("Enemy").empty());
  run(0.2);
  const auto drovaks = world.find_all_with_tag("Enemy");
  ASSERT_EQ(drovaks.size(), 1u);
  Object& d = *drovaks.front();
  EXPECT_EQ(d.get<EnemyController>()->zone, 3);  // the trooper starts at (15, 24)
  EXPECT_EQ(TheVariables::marinecountQ3, 1);

  // The trooper stands still and holds fire: the Drovak comes and shoots.
  Object* trooper = world.find_with_tag("Player");
  ASSERT_NE(trooper, nullptr);
  int frames = 0;
  while (TheVariables::life == 100 && frames++ < 60 * 20) world.step(kFrame);
  ASSERT_LT(TheVariables::life, 100) << "never hit";
  EXPECT_LT((d.position() - trooper->position()).length(), 1.3f);

  // Facing it and firing brings it down, and the kill counts.
  while (!d.get<EnemyHealth>()->isDead && frames++ < 60 * 40) {
    Vec3 aim = d.position() - trooper->position();
    aim.y = 0;
    trooper->set_rotation(Quat::look_rotation(aim));
    world.input().set_fire_source(true);
    world.step(kFrame);
  }
  world.input().set_fire_source(false);
  ASSERT_TRUE(d.get<EnemyHealth>()->isDead);
  EXPECT_EQ(TheVariables::marinekilled, 1);
  // The HUD counters of the real screen follow the kill.
  EXPECT_EQ(world.find("DestroyCounter")->get<Text>()->text, "1");
  EXPECT_EQ(world.find("ActiveCounter")->get<Text>()->text, "99");
  const ObjectId id = d.id();
  run(7.4);
  EXPECT_EQ(world.get(id), nullptr);
}

}  // namespace
}  // namespace vx
