// The autopilot's fighting, on a battle opened straight into play.
#include "autopilot/battle_tactics.hpp"

#include <gtest/gtest.h>

#include "autopilot/hands.hpp"
#include "enemies/enemy_health.hpp"
#include "tests/battle/real_battle.hpp"

namespace vx::autopilot {
namespace {

class TacticsTest : public vx::test::RealBattle {
 protected:
  TacticsTest() : RealBattle(5), hands(world), tactics(world, hands) {}

  void SetUp() override {
    RealBattle::SetUp();
    // The tactics play in the far view, where the sticks steer in the
    // directions of the ground; the battle opens in the close view.
    if (!look(world).far_view) tap("CameraBtn");
    run(0.2);
    ASSERT_TRUE(look(world).far_view);
  }

  Object* trooper() { return world.find_with_tag("Player"); }
  // Frames with the tactics at the controls, until `done` or the time is up.
  template <class Done>
  bool play(double seconds, Done done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      hands.before_frame();
      tactics.play(look(world));
      world.step(1.0 / 60.0);
      if (done()) return true;
    }
    return false;
  }

  Hands hands;
  BattleTactics tactics;
};

TEST_F(TacticsTest, TakesTheTransportZoneWhenItIsTheShorterWay) {
  ASSERT_NE(trooper(), nullptr);
  // In quadrant 1 a few steps from the zone that carries to quadrant 4,
  // whose way on foot is three times as long.
  trooper()->set_position({9, 0.1f, 11});
  world.step(1.0 / 60.0);
  tactics.hunt_in(4);
  float longest_step = 0;
  Vec3 last = trooper()->position();
  const bool arrived = play(20, [&] {
    Object* t = trooper();
    if (t == nullptr) return false;
    Vec3 p = t->position();
    longest_step = std::max(longest_step, Vec3{p.x - last.x, 0, p.z - last.z}.length());
    last = p;
    return quadrant_of(p) == 4;
  });
  ASSERT_TRUE(arrived);
  EXPECT_GT(longest_step, 10) << "walked the whole way instead of being carried";
}

TEST_F(TacticsTest, WalksToTheNextQuadrantWithoutAZoneWhenThatIsShorter) {
  ASSERT_NE(trooper(), nullptr);
  tactics.hunt_in(1);  // from (15, 24) in quadrant 3: straight down
  float longest_step = 0;
  Vec3 last = trooper()->position();
  const bool arrived = play(20, [&] {
    Object* t = trooper();
    if (t == nullptr) return false;
    Vec3 p = t->position();
    longest_step = std::max(longest_step, Vec3{p.x - last.x, 0, p.z - last.z}.length());
    last = p;
    return quadrant_of(p) == 1;
  });
  ASSERT_TRUE(arrived);
  EXPECT_LT(longest_step, 1);
}

TEST_F(TacticsTest, KeepsADrovakFromComingCloseEnoughToFire) {
  // A battle's first minute: Drovaks enter in the trooper's quadrant one
  // every 7 s and walk at it; none gets within its stopping distance.
  ASSERT_NE(trooper(), nullptr);
  float nearest = 100;
  play(60, [&] {
    Object* t = trooper();
    if (t != nullptr)
      for (Object* d : world.find_all_with_tag("Enemy")) {
        if (d->get<EnemyHealth>()->currentHealth <= 0) continue;  // down, or going down
        Vec3 off = d->position() - t->position();
        nearest = std::min(nearest, Vec3{off.x, 0, off.z}.length());
      }
    return false;
  });
  EXPECT_GE(TheVariables::marinekilled, 5);
  EXPECT_GT(nearest, 1.2f) << "a Drovak came within firing distance";
  EXPECT_EQ(TheVariables::life, 100);
}

}  // namespace
}  // namespace vx::autopilot
