// The five pools: filling, handing out the first free copy, growing, and
// never making or destroying copies in play once filled.
#include "trooper/pools.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "tests/trooper/trooper_rig.hpp"

namespace vx {
namespace {

using test::kFrame;
using test::shot_template;

// The position away from the origin shows whether a copy takes the template's pose, and the name
// tells which template it came from.
Prefab named(const char* name) {
  return Prefab{name, [](Object&) {}, {3, 4, 5}, {}};
}

TEST(PoolsTest, EachPoolFillsItsDefaultAmountInactiveAtTheTemplatePose) {
  World world;
  Object& pooler = world.create("Pooler");
  auto& a = pooler.add<PoolerSquadBullet>();
  a.SquadBulletObject = named("A");
  auto& b = pooler.add<PoolerSquadLaser>();
  b.SquadLaserObject = named("B");
  auto& c = pooler.add<PoolerSquadRocket>();
  c.SquadRocketObject = named("C");
  auto& d = pooler.add<PoolerMarineBullet>();
  d.MarineBulletObject = named("D");
  auto& e = pooler.add<PoolerMarineExplosion>();
  e.MarineExplosionObject = named("E1");
  e.MarineExplosionObject2 = named("E2");
  EXPECT_TRUE(a.SquadBulletObjects.empty());  // made before the first frame, not before
  world.step(kFrame);
  EXPECT_EQ(a.SquadBulletObjects.size(), 4u);
  EXPECT_EQ(b.SquadLaserObjects.size(), 4u);
  EXPECT_EQ(c.SquadRocketObjects.size(), 3u);
  EXPECT_EQ(d.MarineBulletObjects.size(), 10u);
  ASSERT_EQ(e.MarineExplosionObjects.size(), 4u);
  // The pool makes its copies in pairs, one from each template, so the two alternate in the list.
  const char* order[4] = {"E1", "E2", "E1", "E2"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(e.MarineExplosionObjects[i]->name, order[i]);
  for (const ObjectRef& copy : d.MarineBulletObjects) {
    EXPECT_FALSE(copy->active_self());
    EXPECT_EQ(copy->parent(), nullptr);  // the pooler stands at the top level
    EXPECT_EQ(copy->position(), (Vec3{3, 4, 5}));
  }
}

TEST(PoolsTest, RequestsReuseTheFirstFreeCopyAndGrowByOne) {
  World world;
  auto& pool = world.create("Pooler").add<PoolerSquadBullet>();
  pool.SquadBulletObject = named("A");
  // Starting empty makes the first request grow the pool. The amount counts when the first frame
  // fills the pool, so it is set before the step.
  pool.pooledAmount = 0;
  world.step(kFrame);
  ASSERT_TRUE(pool.SquadBulletObjects.empty());

  Object* first = pool.GetSquadBulletObject();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->active_self());
  EXPECT_EQ(pool.SquadBulletObjects.size(), 1u);
  // Not activated: the same copy again.
  EXPECT_EQ(pool.GetSquadBulletObject(), first);
  EXPECT_EQ(pool.SquadBulletObjects.size(), 1u);

  // A request does not reserve a copy: what takes it out of the pool is the caller's
  // `set_active(true)`. From then on the search passes over `first` and has to make another.
  first->set_active(true);
  Object* second = pool.GetSquadBulletObject();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.SquadBulletObjects.size(), 2u);

  // A copy that switched itself off is first in line again.
  second->set_active(true);
  // The search runs from the front of the list, so the one free copy, at index 0, comes back and
  // the pool does not grow.
  first->set_active(false);
  EXPECT_EQ(pool.GetSquadBulletObject(), first);
}

TEST(PoolsTest, CopiesGoWithTheScreenThatHoldsThePool) {
  World world;
  Object& screen = world.create("Screen");
  Object& pooler = world.create("Pooler", &screen);
  auto& pool = pooler.add<PoolerSquadRocket>();
  pool.SquadRocketObject = named("R");
  world.step(kFrame);
  ASSERT_EQ(pool.SquadRocketObjects.size(), 3u);
  // The references are copied out because the pool, and its own list with it, hangs under the
  // screen that is about to be destroyed.
  std::vector<ObjectRef> copies = pool.SquadRocketObjects;
  EXPECT_EQ(copies[0]->parent(), &screen);
  EXPECT_EQ(copies[0]->position(), (Vec3{3, 4, 5}));
  world.destroy(screen);
  for (const ObjectRef& copy : copies) EXPECT_FALSE(copy);
}

TEST(PoolsTest, GrowthOffAndAllBusyGivesNothingAndLogsOnce) {
  int warnings = 0;
  auto previous = log::set_sink([&](LogLevel level, std::string_view) {
    if (level == LogLevel::warning) ++warnings;
  });
  World world;
  auto& pool = world.create("Pooler").add<PoolerMarineBullet>();
  pool.MarineBulletObject = named("M");
  pool.pooledAmount = 2;
  pool.willGrow = false;
  world.step(kFrame);
  // Each request is followed by an activation, as a second request without it would return the
  // same copy and leave one free.
  pool.GetMarineBulletObject()->set_active(true);
  pool.GetMarineBulletObject()->set_active(true);
  EXPECT_EQ(pool.GetMarineBulletObject(), nullptr);
  EXPECT_EQ(pool.GetMarineBulletObject(), nullptr);
  EXPECT_EQ(pool.MarineBulletObjects.size(), 2u);
  // The second refusal is silent, so a pool that stays busy does not flood the log.
  EXPECT_EQ(warnings, 1);
  log::set_sink(previous);
}

TEST(PoolsTest, ExplosionPoolRoundsUpToPairsAndGrowsWithTheFirstTemplate) {
  struct Case {
    int amount;
    std::size_t copies;
  };
  // Amount 1 gives a pair of 2 copies, 3 gives 4 and 5 gives 6, while even amounts stay as they
  // are.
  for (Case c : {Case{0, 0}, Case{1, 2}, Case{3, 4}, Case{4, 4}, Case{5, 6}}) {
    World world;
    auto& pool = world.create("Pooler").add<PoolerMarineExplosion>();
    pool.MarineExplosionObject = named("E1");
    pool.MarineExplosionObject2 = named("E2");
    pool.pooledAmount = c.amount;
    world.step(kFrame);
    EXPECT_EQ(pool.MarineExplosionObjects.size(), c.copies) << c.amount;
  }
  World world;
  auto& pool = world.create("Pooler").add<PoolerMarineExplosion>();
  pool.MarineExplosionObject = named("E1");
  pool.MarineExplosionObject2 = named("E2");
  world.step(kFrame);
  // This makes the four filled copies busy, so each request in the next loop has to grow the pool.
  // The odd total of 7 shows that growth adds one copy, not a pair.
  for (int i = 0; i < 4; ++i) pool.GetMarineExplosionObject()->set_active(true);
  for (int i = 0; i < 3; ++i) {
    Object* grown = pool.GetMarineExplosionObject();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->name, "E1");
    grown->set_active(true);
  }
  EXPECT_EQ(pool.MarineExplosionObjects.size(), 7u);
}

TEST(PoolsTest, NoCopyIsMadeOrDestroyedInPlayOnceFilled) {
  test::TrooperRig rig({"LeftThumbStick", "RightThumbStick"}, true);
  rig.bullets->pooledAmount = 4;
  rig.make_trooper();
  rig.world.input().set_fire_source(true);
  rig.frame(60);  // the pool settles at the most copies ever busy at once
  std::size_t objects = rig.world.object_count();
  std::size_t copies = rig.bullets->SquadBulletObjects.size();
  // Equal sizes alone would miss a copy destroyed and replaced, so the identities are compared as
  // well.
  std::vector<ObjectId> ids;
  for (const ObjectRef& r : rig.bullets->SquadBulletObjects) ids.push_back(r.id());
  // Ten seconds hold about 37 shots, one per 16 frames or so, so the four copies are reused many
  // times over.
  rig.frame(600);
  EXPECT_EQ(rig.world.object_count(), objects);
  EXPECT_EQ(rig.bullets->SquadBulletObjects.size(), copies);
  for (std::size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(rig.bullets->SquadBulletObjects[i].id(), ids[i]);
  // Shots of 0.3 s at one per 0.25 s: two busy at once at most.
  EXPECT_EQ(copies, 4u);
}

}  // namespace
}  // namespace vx
