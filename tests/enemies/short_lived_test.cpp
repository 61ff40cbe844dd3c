// The behaviours that end short-lived objects: by time after the first
// frame, by time after a call, a timed bomb and a growing blast.
#include <gtest/gtest.h>

#include "enemies/bomb_mgr.hpp"
#include "enemies/destroy_by_time.hpp"
#include "enemies/destroy_by_time2.hpp"
#include "enemies/explosion_mgr.hpp"
#include "tests/enemies/battle_fixture.hpp"

namespace vx::testing {
namespace {

// Checks when short-lived objects end by stepping to just before and just after the due time.
// Times count from the first frame for DestroyByTime, BombMgr and ExplosionMgr, and from the
// turnoff call for DestroyByTime2. Objects that are destroyed are looked up by an id saved
// beforehand, since a reference to them would dangle.
class ShortLivedTest : public BattleFixture {};

TEST_F(ShortLivedTest, DestroyByTimeCountsFromTheFirstFrame) {
  Object& o = world.create("Spark");
  o.add<DestroyByTime>().lifetime = 0.5f;
  const ObjectId id = o.id();
  run_for(0.25);  // made now, first frame next
  // The object's first frame is the first step of the run above, so its time is the start of that
  // run plus one frame.
  const double first = world.time().time - 0.25 + kFrame;
  run_until(first + 0.48);
  EXPECT_NE(world.get(id), nullptr);
  run_until(first + 0.52);
  EXPECT_EQ(world.get(id), nullptr);
}

TEST_F(ShortLivedTest, DestroyByTime2SwitchesOffAfterTurnoffOnly) {
  Object& o = world.create("Blast");
  auto& timer = o.add<DestroyByTime2>();
  timer.lifetime = 1.2f;
  run_for(3.0);
  EXPECT_TRUE(o.active_self()) << "it waits for turnoff";
  const double at = world.time().time;
  timer.turnoff();
  run_until(at + 1.18);
  EXPECT_TRUE(o.active_self());
  run_until(at + 1.22);
  EXPECT_FALSE(o.active_self());
  EXPECT_NE(world.get(o.id()), nullptr) << "deactivated, not destroyed";
}

// The fuse of 2 seconds is bracketed at 1.98 and 2.02. The blast takes over position and rotation:
// a yaw of 30 gives a forward x of sin 30, which is 0.5.
TEST_F(ShortLivedTest, BombLeavesItsBlastWhereItLiesAndGoes) {
  Object& bomb = world.create("Bomb");
  bomb.set_position({4, 0, 6});
  bomb.set_rotation(Quat::yaw(30));
  auto& fuse = bomb.add<BombMgr>();
  fuse.detonationtime = 2;
  fuse.bombexplosion = Prefab{"BombBlast", [](Object&) {}, {}, {}};
  const ObjectId id = bomb.id();
  step();
  const double first = world.time().time;
  run_until(first + 1.98);
  EXPECT_EQ(world.find("BombBlast"), nullptr);
  run_until(first + 2.02);
  Object* blast = world.find("BombBlast");
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->position(), (Vec3{4, 0, 6}));
  EXPECT_NEAR(blast->forward().x, 0.5f, 1e-5f);
  EXPECT_EQ(world.get(id), nullptr);
}

// With a range of 3 over 1 second the radius gains 3 a second: half a second after the first frame
// it has grown about 1.55, to about 2.05.
TEST_F(ShortLivedTest, GrowingBlastGrowsByItsRangeAndRemovesItself) {
  Object& o = world.create("Blast");
  auto& sphere = o.add<Collider>();
  sphere.radius = 0.5f;
  sphere.is_trigger = true;
  auto& blast = o.add<ExplosionMgr>();
  blast.explosiontime = 1;
  blast.explosionrange = 3;
  const ObjectId id = o.id();
  step();
  const double first = world.time().time;
  // It grows in every frame from its first one on, by range / time.
  auto grown = [&] { return 3 * static_cast<float>(world.time().time - first + kFrame); };
  run_until(first + 0.5);
  EXPECT_NEAR(sphere.radius, 0.5f + grown(), 1e-3f);
  run_until(first + 0.97);
  ASSERT_NE(world.get(id), nullptr);
  EXPECT_NEAR(sphere.radius, 0.5f + grown(), 1e-3f);
  run_until(first + 1.02);
  EXPECT_EQ(world.get(id), nullptr);
}

}  // namespace
}  // namespace vx::testing
