// Drovaks entering and leaving a battle allocate nothing once the battle
// has seen them come and go: their objects, components, lists, materials
// and sequences take the blocks the ones before them gave back. Counted
// with the allocation counter of this program, around the making of each
// Drovak (its creation hooks included) and around its removal, both for a
// Drovak removed at once and for one that falls, lies and is removed by
// its own health as in play.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "battle/game_controller.hpp"
#include "bench/allocation_counter.hpp"
#include "enemies/enemy_health.hpp"
#include "platform/object.hpp"
#include "quality/auto_quality_fps.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"
#include "tests/battle/real_battle.hpp"

namespace vx::desktop::testing {
namespace {

constexpr double kFrame = 1.0 / 60;
// A fallen Drovak lies for seven seconds and is removed 0.3 s later.
constexpr int kFramesToBeRemoved = 8 * 60;
// The first rounds fill the world's lists, the kept blocks and the pools
// (the first Drovaks to fall together grow the explosion pool).
constexpr int kWarmRounds = 2;
constexpr int kRounds = 4;

class DrovakAllocations : public test::RealBattle {
 protected:
  DrovakAllocations() : RealBattle(5) {}

  void SetUp() override {
    RealBattle::SetUp();
    ASSERT_EQ(TheVariables::status, battle_status::kPlaying);
    // A trooper that cannot be hurt and a total never reached: the battle
    // goes on however many Drovaks fall, and brings none of its own.
    TheVariables::trooperstatus = trooper_status::kCannotBeHit;
    TheVariables::marinestotal = 1 << 30;
    TheVariables::marinecount = TheVariables::marinestotal;
    Object* controller = world.find("GameController");
    ASSERT_NE(controller, nullptr);
    const GameController& c = *controller->get<GameController>();
    for (const auto* list : {&c.enemies1, &c.enemies2, &c.enemies3, &c.enemies4})
      types.insert(types.end(), list->begin(), list->end());
    ASSERT_FALSE(types.empty());
    // The frame-rate watcher's debug log writes a line made afresh at every
    // check: text for a person reading the log, not a frame's work.
    for (Object* o : world.objects())
      if (auto* watcher = o->get<Auto_Quality_FPS>()) watcher->ShowDebugLog = false;
  }
  void TearDown() override { reset_the_variables(); }

  // Every Drovak type once, made between frames and counted.
  std::vector<Object*> spawn_each(long long& allocations) {
    std::vector<Object*> made;
    made.reserve(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
      const Vec3 at{8 + 2.0f * static_cast<float>(i), 0, 30};
      const long long before = bench::allocations_so_far();
      Object& d = world.instantiate(types[i], at, Quat{});
      allocations += bench::allocations_so_far() - before;
      made.push_back(&d);
    }
    return made;
  }
  void play(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }

  std::vector<Prefab> types;
};

TEST_F(DrovakAllocations, MakingAndRemovingDrovaksAllocatesNothingOnceWarm) {
  for (int round = 0; round < kRounds; ++round) {
    long long spawned = 0, removed = 0;
    std::vector<Object*> made = spawn_each(spawned);
    play(30);
    for (Object* d : made) {
      const long long before = bench::allocations_so_far();
      world.destroy(*d);
      removed += bench::allocations_so_far() - before;
    }
    if (round < kWarmRounds) continue;
    EXPECT_EQ(spawned, 0) << "round " << round << ": allocations making " << made.size();
    EXPECT_EQ(removed, 0) << "round " << round << ": allocations removing " << made.size();
  }
}

// The frames count too: the Drovaks walk in (planning their paths), fall,
// explode and are removed without an allocation once warm.
TEST_F(DrovakAllocations, DrovaksThatFallAndAreRemovedInPlayLeaveTheirBlocksForTheNext) {
  for (int round = 0; round < kRounds; ++round) {
    long long spawned = 0;
    std::vector<ObjectRef> made;
    for (Object* d : spawn_each(spawned)) made.emplace_back(d);
    const long long before_play = bench::allocations_so_far();
    play(30);
    for (const ObjectRef& d : made) {
      EnemyHealth* health = d->get<EnemyHealth>();
      health->TakeDamage(health->currentHealth + 100);
    }
    play(kFramesToBeRemoved);
    const long long played = bench::allocations_so_far() - before_play;
    for (const ObjectRef& d : made) ASSERT_FALSE(d) << "a fallen Drovak is removed";
    if (round < kWarmRounds) continue;
    EXPECT_EQ(spawned, 0) << "round " << round << ": allocations making " << made.size();
    EXPECT_EQ(played, 0) << "round " << round << ": allocations in its frames";
  }
}

}  // namespace
}  // namespace vx::desktop::testing
