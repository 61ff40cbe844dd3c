// Drovak health: which way a Drovak falls and when, when its kill counts,
// the two counters, the death sound, the explosion and the removal.
#include "enemies/enemy_health.hpp"

#include <gtest/gtest.h>

#include "enemies/destroy_by_time2.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "state/battle_status.hpp"
#include "tests/enemies/battle_fixture.hpp"

namespace vx::testing {
namespace {

// Follows a Drovak from a hit to its removal and checks when each stage happens. TakeDamage lowers
// the health at once, and a lethal hit schedules the fall, which sets isDead, fires the animation
// trigger, adds to the shared kill count and rewrites both counter texts. The death sound, the
// explosion from the pool and the removal then follow at times counted from that fall. Tests land
// hits first and advance the clock afterwards, because everything past the loss of health happens
// in later frames.
class EnemyHealthTest : public BattleFixture {
 protected:
  // A Drovak standing where no trooper disturbs it.
  EnemyHealth& standing_drovak(int health = 100) {
    DrovakDesign d = grunt();
    d.health = health;
    Object& o = drovak({5, 0, 5}, d);
    // Remembers only the newest Drovak; a second call redirects drovak_object() to the new one. An
    // id is kept because a fallen Drovak leaves the world by itself.
    drovak_id = o.id();
    step();
    return *o.get<EnemyHealth>();
  }
  // Gives null once the Drovak has been removed, so it can be dereferenced only before that.
  Object* drovak_object() const { return world.get(drovak_id); }
  ObjectId drovak_id{};
};

// The size of the hit decides the fall, not the health that was left: 15 or less gives DieFront
// after 0.3 s, more gives DieBack after 0.2 s. A hit of 15 on 10 health therefore falls forward.
TEST_F(EnemyHealthTest, LethalHitSizeChoosesTheFallAndItsDelay) {
  struct Case {
    int health;
    int hit;
    const char* trigger;
    double delay;
  };
  const Case cases[] = {
      {15, 15, "DieFront", 0.3},   // exactly 15 falls forward
      {16, 16, "DieBack", 0.2},    // more than 15 falls back
      {10, 15, "DieFront", 0.3},   // below 0 counts like 0
      {100, 100, "DieBack", 0.2},  // a rocket
      {5, 10, "DieFront", 0.3},    // a Drovak bullet's size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger + std::string(" from ") + std::to_string(c.hit));
    reset_the_variables();
    // The reset rewrites the shared state, so the battle is set to playing again before the hit; a
    // decided battle would ignore it.
    TheVariables::status = battle_status::kPlaying;
    EnemyHealth& health = standing_drovak(c.health);
    Animator& anim = *drovak_object()->get<Animator>();
    const double hit_at = world.time().time;
    health.TakeDamage(c.hit);
    // Health is not clamped: 10 less 15 is stored as -5. isDead stays false until the fall runs.
    EXPECT_EQ(health.currentHealth, c.health - c.hit);
    EXPECT_FALSE(health.isDead);
    run_until(hit_at + c.delay - 0.02);
    EXPECT_FALSE(health.isDead) << "fell early at " << world.time().time - hit_at;
    EXPECT_EQ(anim.trigger_count(c.trigger), 0);
    run_until(hit_at + c.delay + 0.02);
    EXPECT_TRUE(health.isDead);
    EXPECT_EQ(anim.trigger_count(c.trigger), 1);
    EXPECT_EQ(anim.trigger_count(c.trigger == std::string("DieFront") ? "DieBack" : "DieFront"), 0);
    world.destroy(*drovak_object());
    step();
  }
}

TEST_F(EnemyHealthTest, NonLethalHitsOnlyLowerHealth) {
  EnemyHealth& health = standing_drovak(100);
  health.TakeDamage(40);
  // 40 and 59 add up to 99, leaving 1, the smallest health that still survives.
  health.TakeDamage(59);
  EXPECT_EQ(health.currentHealth, 1);
  run_for(1.0);
  EXPECT_FALSE(health.isDead);
  EXPECT_EQ(TheVariables::marinekilled, 0);
  health.TakeDamage(1);  // exactly 0 kills
  run_for(0.35);
  EXPECT_TRUE(health.isDead);
  EXPECT_EQ(TheVariables::marinekilled, 1);
}

TEST_F(EnemyHealthTest, KillCountsWhenTheFallRunsNotWhenTheHitLands) {
  EnemyHealth& health = standing_drovak(10);
  const double hit_at = world.time().time;
  health.TakeDamage(10);
  run_until(hit_at + 0.28);
  EXPECT_EQ(TheVariables::marinekilled, 0);
  // The texts are written by the fall together with the count, so they are still blank just before
  // it. Afterwards the second one shows 100 less the kills.
  EXPECT_EQ(destroyed_text->text, "");
  run_until(hit_at + 0.32);
  EXPECT_EQ(TheVariables::marinekilled, 1);
  EXPECT_EQ(destroyed_text->text, "1");
  EXPECT_EQ(left_text->text, "99");
}

TEST_F(EnemyHealthTest, HundredthKillShowsHundredAndZero) {
  TheVariables::marinekilled = 99;
  EnemyHealth& health = standing_drovak(20);
  health.TakeDamage(20);
  // A hit of 20 falls back after 0.2 s, so 0.25 s is enough here, whereas a hit of 15 or less
  // needs more than 0.3.
  run_for(0.25);
  EXPECT_EQ(TheVariables::marinekilled, 100);
  EXPECT_EQ(destroyed_text->text, "100");
  EXPECT_EQ(left_text->text, "0");
}

TEST_F(EnemyHealthTest, OtherGameTypeBlanksTheRemainingCounter) {
  TheVariables::gametype = "Survival";
  EnemyHealth& health = standing_drovak(10);
  // A visible value is put in first, so the empty text below proves that the fall cleared it.
  left_text->text = "42";
  health.TakeDamage(10);
  run_for(0.35);
  EXPECT_EQ(left_text->text, "");
  EXPECT_EQ(destroyed_text->text, "1");
}

// Health goes from 30 to 10 and then to -15, so the second hit is the lethal one and fixes the
// fall. The later 10 would call for DieFront, but neither it nor the 50 schedules another fall or
// kill.
TEST_F(EnemyHealthTest, SeveralLethalHitsBeforeTheFallCountOneKill) {
  EnemyHealth& health = standing_drovak(30);
  health.TakeDamage(20);
  health.TakeDamage(25);  // lethal: falls back
  health.TakeDamage(10);  // lands before the fall runs
  health.TakeDamage(50);
  run_for(1.0);
  EXPECT_EQ(TheVariables::marinekilled, 1);
  Animator& anim = *drovak_object()->get<Animator>();
  EXPECT_EQ(anim.trigger_count("DieBack"), 1);
  EXPECT_EQ(anim.trigger_count("DieFront"), 0);
}

// Starting at 0 does not kill by itself; the check is made when a hit lands. The second hit
// arrives before the fall and adds no kill.
TEST_F(EnemyHealthTest, DrovakMadeWithoutHealthFallsAtItsFirstHit) {
  EnemyHealth& health = standing_drovak(0);
  health.TakeDamage(5);
  health.TakeDamage(5);
  run_for(0.35);
  EXPECT_TRUE(health.isDead);
  EXPECT_EQ(TheVariables::marinekilled, 1);
  EXPECT_EQ(drovak_object()->get<Animator>()->trigger_count("DieFront"), 1);
}

TEST_F(EnemyHealthTest, HitsAfterDeathOrAfterTheBattleIsDecidedChangeNothing) {
  EnemyHealth& health = standing_drovak(10);
  health.TakeDamage(10);
  run_for(0.35);
  ASSERT_TRUE(health.isDead);
  // The Drovak still exists at this point, since removal comes seconds after the fall, so isDead
  // is what must turn the hit away.
  health.TakeDamage(30);
  EXPECT_EQ(health.currentHealth, 0);

  for (const char* decided : {battle_status::kGameOver, battle_status::kGameOverWon}) {
    TheVariables::status = decided;
    DrovakDesign d = grunt();
    Object& other = drovak({8, 0, 8}, d);
    step();
    EnemyHealth& h = *other.get<EnemyHealth>();
    h.TakeDamage(500);
    // Even a hit of 500 must leave the health untouched, so the hit is refused outright and not
    // merely kept from killing.
    EXPECT_EQ(h.currentHealth, h.startingHealth) << decided;
    run_for(0.5);
    EXPECT_FALSE(h.isDead) << decided;
  }
  EXPECT_EQ(TheVariables::marinekilled, 1);
}

TEST_F(EnemyHealthTest, DeathSoundThenExplosionAtSevenSecondsAndRemovalAtSevenPointThree) {
  EnemyHealth& health = standing_drovak(15);
  Object& self = *drovak_object();
  // A turned Drovak makes the copied rotation visible: the explosion must face +x too, not the
  // default +z.
  self.set_rotation(Quat::yaw(90));
  AudioSource& audio = *self.get<AudioSource>();
  health.TakeDamage(15);
  // Ends at the fall itself, so that died can serve as the origin of the later times.
  run_for(0.3);  // the fall
  ASSERT_TRUE(health.isDead);
  const double died = world.time().time;

  run_until(died + 0.16);
  EXPECT_NE(audio.clip, "drovak_down");
  run_until(died + 0.2);
  EXPECT_EQ(audio.clip, "drovak_down");
  EXPECT_TRUE(audio.is_playing());

  run_until(died + 6.98);
  EXPECT_EQ(active_count(explosions->MarineExplosionObjects), 0);
  run_until(died + 7.02);
  ASSERT_EQ(active_count(explosions->MarineExplosionObjects), 1);
  Object* blast = nullptr;
  // The explosion belongs to its pool, not to the Drovak, so the pointer is still used after the
  // Drovak is gone.
  for (const ObjectRef& r : explosions->MarineExplosionObjects)
    if (r->active_self()) blast = r.get();
  EXPECT_FLOAT_EQ(blast->position().x, 5);
  EXPECT_FLOAT_EQ(blast->position().z, 5);
  EXPECT_NEAR(blast->forward().x, 1, 1e-5f);

  run_until(died + 7.28);
  EXPECT_NE(world.get(drovak_id), nullptr) << "removed before 7.3 s";
  run_until(died + 7.32);
  EXPECT_EQ(world.get(drovak_id), nullptr) << "still there after 7.3 s";

  // The explosion goes back to its pool after its own lifetime.
  const float lifetime = blast->get<DestroyByTime2>()->lifetime;
  // The explosion began about 0.3 s before this wait starts, so a full lifetime from here is
  // certain to outlast it.
  run_for(lifetime);
  EXPECT_EQ(active_count(explosions->MarineExplosionObjects), 0);
}

TEST_F(EnemyHealthTest, NoExplosionFreeLeavesNoneAndStillRemovesTheDrovak) {
  // With no explosion in the pool and no growth allowed, the request yields nothing; the removal
  // must not depend on getting one.
  explosions->willGrow = false;
  explosions->pooledAmount = 0;
  EnemyHealth& health = standing_drovak(10);
  health.TakeDamage(10);
  // The fall takes 0.3 s and the removal another 7.3, 7.6 in all, so 7.7 lies just past the end.
  run_for(7.7);
  EXPECT_TRUE(explosions->MarineExplosionObjects.empty());
  EXPECT_EQ(world.get(drovak_id), nullptr);
  EXPECT_EQ(TheVariables::marinekilled, 1);
}

}  // namespace
}  // namespace vx::testing
