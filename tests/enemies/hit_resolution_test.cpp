// What projectiles and blasts do on contact, one table per contact
// behaviour, calling the contact hooks directly; then a few contacts that go
// through the physics step.
#include <gtest/gtest.h>

#include <string>

#include "enemies/destroy_by_contact2.hpp"
#include "enemies/destroy_by_contact3.hpp"
#include "enemies/rocketmanager.hpp"
#include "platform/audio.hpp"
#include "tests/enemies/battle_fixture.hpp"

namespace vx::testing {
namespace {

// Drives contacts into DestroyByContact2, DestroyByContact3 and rocketmanager and checks what each
// leaves behind in damage, visuals, sound, motion and active state. The HitResolutionTest cases
// hand a collider or a Collision straight to the hook, so the outcome rests on tags and trooper
// status and not on geometry. The HitPhysicsTest cases launch projectiles and let the stepped
// world bring about the contacts. Trooper damage shows in the global TheVariables::life and Drovak
// damage in its EnemyHealth, so tables that compare both restore them before each row.
constexpr int kImpact = 12;

// Keeps one trooper and one Drovak standing at z 30 as fixed targets, while projectiles start at x
// 5 and fly along x. Both targets are held by id and looked up again in other(), so table rows
// share the same two bodies.
class HitResolutionTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    Object& t = trooper({30, 0, 30});
    trooper_id = t.id();
    // This Drovak is assembled from a tag, a collider and an EnemyHealth, without adding an
    // EnemyController, so the damage it shows comes from the contacts a case hands over.
    Object& d = world.create("Drovak");
    d.tag = "Enemy";
    d.set_position({32, 0, 30});
    d.add<Collider>().shape = Collider::Shape::capsule;
    health = &d.add<EnemyHealth>();
    drovak_id = d.id();
    // One frame passes before the first contact, so the hooks meet objects that have already been
    // through a step.
    step();
  }

  // The other party of a contact, by tag; the trooper and the Drovak are the
  // real ones, the rest plain objects with a collider.
  Object& other(const std::string& tag) {
    if (tag == "Player") return *world.get(trooper_id);
    if (tag == "Enemy") return *world.get(drovak_id);
    // The name gets a prefix so that such an object can't be mistaken for the "Effect" objects
    // that TriggerProjectile counts by name.
    Object& o = world.create("Other" + tag);
    // "Zone" is a label of the tables, not a real tag: it yields an untagged object whose collider
    // is a trigger, so the hook has to notice the trigger flag and not a tag.
    o.tag = tag == "Zone" ? "Untagged" : tag;
    o.add<Collider>().is_trigger = tag == "Zone";
    return o;
  }

  // Each projectile flies in its own lane, away from everything, so that
  // only the contacts a case hands over reach it.
  Object& projectile(const Prefab& prefab, const std::string& tag) {
    // Lanes lie 1.5 apart in z: the first projectile starts at z 2, the second at 3.5, the
    // thirteenth at 20. The yaw of 90 turns it to face along x, the way its velocity points.
    Object& p =
        world.instantiate(prefab, {5, 1, 2 + 1.5f * static_cast<float>(lanes++)}, Quat::yaw(90));
    // The case's tag replaces whatever the template set, so one template can play both a trooper's
    // shot and a Drovak's bullet.
    p.tag = tag;
    p.get<Body>()->velocity = {5, 0, 0};
    step();
    return p;
  }

  // Holds only while life started from 100, which is why the rows set it back first; a life of 88
  // reads as 12 damage.
  int trooper_damage() const { return 100 - TheVariables::life; }
  int drovak_damage() const { return health->startingHealth - health->currentHealth; }

  ObjectId trooper_id{}, drovak_id{};
  // Points into the Drovak's own component, so it is valid only while that Drovak exists in the
  // world.
  EnemyHealth* health = nullptr;
  // Grows with each projectile and isn't reset between rows, because projectiles of earlier rows
  // may still be in flight in their lanes.
  int lanes = 0;
};

// Crosses the projectile's own tag with the tag it meets and with the trooper's status. With
// status 6 a bullet on the trooper still bursts and is switched off but costs no life, and a
// pickup is still ignored.
TEST_F(HitResolutionTest, TriggerProjectile) {
  struct Case {
    const char* own;
    const char* other;
    int trooperstatus;
    int to_trooper, to_drovak;
    bool effect, deactivated;
  };
  // Effect and deactivation go together in each row: a contact either spends the projectile with
  // one effect or leaves it flying. A playershot on the Drovak takes 12 from it, while the same
  // shot on the trooper changes nothing.
  const Case cases[] = {
      {"playershot", "Enemy", 1, 0, kImpact, true, true},
      {"playershot", "Player", 1, 0, 0, false, false},  // its own shot flies through
      {"bullet", "Player", 6, 0, 0, true, true},        // the trooper's own rule
      {"playershot", "shield", 1, 0, 0, false, false},
      {"playershot", "PowerUp", 1, 0, 0, false, false},
      {"playershot", "Scenery", 1, 0, 0, true, true},
      {"bullet", "shield", 1, 0, 0, true, true},
      {"bullet", "Player", 1, kImpact, 0, true, true},
      {"bullet", "PowerUp", 6, 0, 0, false, false},
      {"playershot", "Zone", 1, 0, 0, false, false},  // a trigger volume, no body
  };
  // Effects spawned by earlier rows stay in the world, so a row is judged by the rise in the count
  // and not by the count itself.
  int effects_before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.own) + " on " + c.other + " status " +
                 std::to_string(c.trooperstatus));
    TheVariables::life = 100;
    health->currentHealth = health->startingHealth;
    TheVariables::trooperstatus = c.trooperstatus;
    // An empty object is enough here, since the effect is recognised by its name alone.
    Prefab effect{"Effect", [](Object&) {}, {}, {}};
    Prefab shot = squad_laser_template();
    Object& p = projectile(shot, c.own);
    auto& contact = *p.get<DestroyByContact2>();
    // Impact and effect are set on the instance, which keeps the expected numbers independent of
    // the values in the laser template.
    contact.impact = kImpact;
    contact.explosion = effect;
    Object& o = other(c.other);
    // Only the other collider is handed over; the hook reaches the tag and the trigger flag
    // through it.
    contact.trigger_entered(*o.get<Collider>());
    int effects = 0;
    for (Object* any : world.objects())
      if (any->name == "Effect") ++effects;
    EXPECT_EQ(trooper_damage(), c.to_trooper);
    EXPECT_EQ(drovak_damage(), c.to_drovak);
    EXPECT_EQ(effects - effects_before, c.effect ? 1 : 0);
    // Carries the total into the next row. Without this, a row that expects no effect would fail
    // after one that spawned one.
    effects_before = effects;
    EXPECT_EQ(!p.active_self(), c.deactivated);
  }
}

// A solid bullet isn't switched off on contact as the trigger shot is. It swaps its visuals, stays
// active for explosiontime and is then reset for reuse, so each bursting row is followed through
// to that reset.
TEST_F(HitResolutionTest, SolidBullet) {
  struct Case {
    const char* own;
    const char* other;
    int trooperstatus;
    int to_trooper, to_drovak;
    bool shown;    // bullet visual off, explosion visual on
    bool stopped;  // velocity set to zero
    // True when the bullet's own AudioSource plays exactly once more because of the contact.
    bool sound;
  };
  // The three outcomes can differ: a bullet on another Drovak shows its burst but keeps moving and
  // makes no sound. With status 6 the trooper loses nothing although the bullet bursts, stops and
  // sounds, whereas status 3 still costs 12.
  const Case cases[] = {
      {"bullet", "Player", 1, kImpact, 0, true, true, true},
      {"bullet", "Player", 3, kImpact, 0, true, true, true},  // cloaked still hurts
      {"bullet", "Player", 6, 0, 0, true, true, true},
      {"bullet", "Enemy", 1, 0, 0, true, false, false},  // bursts in flight
      {"bullet", "shield", 1, 0, 0, true, true, true},
      {"bullet", "PowerUp", 1, 0, 0, false, false, false},
      {"bullet", "Scenery", 1, 0, 0, true, true, true},
      {"playershot", "Enemy", 1, 0, kImpact, true, true, true},
      {"playershot", "Enemy", 6, 0, kImpact, true, true, true},
      {"playershot", "Player", 1, 0, 0, false, false, false},  // its own shot passes
      {"playershot", "shield", 1, 0, 0, false, false, false},
      {"playershot", "PowerUp", 1, 0, 0, false, false, false},
      {"playershot", "Scenery", 1, 0, 0, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.own) + " on " + c.other + " status " +
                 std::to_string(c.trooperstatus));
    TheVariables::life = 100;
    health->currentHealth = health->startingHealth;
    TheVariables::trooperstatus = c.trooperstatus;
    Object& p = projectile(marine_bullet_template(), c.own);
    auto& contact = *p.get<DestroyByContact3>();
    contact.impact = kImpact;
    // Taken after the launch and before the contact, so any sound already played by then isn't
    // counted as the hit.
    const std::uint32_t plays = p.get<AudioSource>()->play_count();
    Object& o = other(c.other);
    contact.collision_entered(Collision{&o, o.get<Collider>(), {}});
    EXPECT_EQ(trooper_damage(), c.to_trooper);
    EXPECT_EQ(drovak_damage(), c.to_drovak);
    EXPECT_EQ(!contact.bullet->active_self(), c.shown);
    EXPECT_EQ(contact.explosion->active_self(), c.shown);
    // The launch gave it 5 along x, so a zero here can only come from being stopped.
    EXPECT_EQ(p.get<Body>()->velocity.x == 0, c.stopped);
    EXPECT_EQ(p.get<AudioSource>()->play_count() - plays, c.sound ? 1u : 0u);
    // Even a bursting bullet must still be active now, because the explosion visual and the sound
    // live on it.
    EXPECT_TRUE(p.active_self());
    // Without a burst no reset is due, so such a bullet simply flies on in its lane.
    if (!c.shown) continue;
    // Reset and switched off after its explosion time, not before.
    run_for(contact.explosiontime - 0.02);
    EXPECT_TRUE(p.active_self());
    // Together with the run before it this ends 0.02 seconds past explosiontime, so the reset is
    // caught in a window of 0.04 seconds.
    run_for(0.04);
    EXPECT_FALSE(p.active_self());
    // The visuals must be back in their starting state, or a reused bullet would fly as an
    // explosion.
    EXPECT_TRUE(contact.bullet->active_self());
    EXPECT_FALSE(contact.explosion->active_self());
  }
}

// The collider is tagged "shield" and its body "Player". A hook that read the body's tag would
// take 12 from the trooper for a bullet that the shield should have caught.
TEST_F(HitResolutionTest, ShieldCarriedByTheTrooperIsReadAsTheShield) {
  // The shield's collider belongs to the trooper's body, so the collision
  // names the trooper as the other body; what was hit is the shield.
  Object& trooper = *world.get(trooper_id);
  Object& shield = world.create("Shield", &trooper);
  shield.tag = "shield";
  Collider& bubble = shield.add<Collider>();
  bubble.radius = 0.8f;
  // The rest proves something only if the shield's collider really hangs on the trooper's body, so
  // this is asserted before any contact.
  ASSERT_EQ(bubble.attached_body(), trooper.get<Body>());
  const Collision on_shield{&trooper, &bubble, {}};
  struct Case {
    const char* own;
    bool bursts;
  };
  // A bullet bursts on the carried shield and a playershot passes it, the same split as for a
  // shield standing alone in SolidBullet.
  for (const Case& c : {Case{"bullet", true}, Case{"playershot", false}}) {
    SCOPED_TRACE(c.own);
    TheVariables::life = 100;
    Object& p = projectile(marine_bullet_template(), c.own);
    auto& contact = *p.get<DestroyByContact3>();
    contact.impact = kImpact;
    contact.collision_entered(on_shield);
    EXPECT_EQ(trooper_damage(), 0);
    EXPECT_EQ(contact.explosion->active_self(), c.bursts);
  }
  // A rocket passes the carried shield too: status 0 means that it has not gone off.
  Object& r = projectile(squad_rocket_template(), "playershot");
  r.get<rocketmanager>()->collision_entered(on_shield);
  EXPECT_EQ(r.get<rocketmanager>()->status, 0);
}

// Uses the one burst that doesn't stop the bullet. After hitting a Drovak it still moves at 5, so
// it can reach the trooper while already spent, and that second contact must cost nothing.
TEST_F(HitResolutionTest, BurstBulletTakesNoFurtherContactUntilReset) {
  Object& p = projectile(marine_bullet_template(), "bullet");
  auto& contact = *p.get<DestroyByContact3>();
  contact.impact = 15;
  Object& drovak = other("Enemy");
  Object& trooper = other("Player");
  contact.collision_entered(Collision{&drovak, drovak.get<Collider>(), {}});
  contact.collision_entered(Collision{&trooper, trooper.get<Collider>(), {}});
  EXPECT_EQ(trooper_damage(), 0);
  // The speed is untouched by either contact: the burst on the Drovak doesn't stop the bullet, and
  // the ignored contact with the trooper, which would otherwise stop it, doesn't either.
  EXPECT_EQ(p.get<Body>()->velocity.x, 5);
  run_for(contact.explosiontime + 0.02);
  ASSERT_FALSE(p.active_self());
  // Handed out again, it hits as a fresh bullet.
  p.set_active(true);
  contact.collision_entered(Collision{&trooper, trooper.get<Collider>(), {}});
  // The full 15 lands, so the mark that made the bullet ignore contacts was cleared by the reset.
  EXPECT_EQ(trooper_damage(), 15);
}

// The first half brackets the plain timer between 2.95 and 3.05 seconds; the second lets a hit
// reset the bullet before that timer is due.
TEST_F(HitResolutionTest, TurnoffResetsAfterThreeSecondsAndAnEarlierResetCancelsIt) {
  Object& p = projectile(marine_bullet_template(), "bullet");
  auto& contact = *p.get<DestroyByContact3>();
  contact.turnoff();
  run_for(2.95);
  EXPECT_TRUE(p.active_self());
  run_for(0.1);
  EXPECT_FALSE(p.active_self());

  // Fired again with turnoff, it hits a wall after one second: reset then,
  // and the pending three-second reset must not cut its next flight short.
  p.set_active(true);
  contact.turnoff();
  run_for(1.0);
  Object& wall = other("Scenery");
  contact.collision_entered(Collision{&wall, wall.get<Collider>(), {}});
  run_for(contact.explosiontime + 0.02);
  ASSERT_FALSE(p.active_self());
  p.set_active(true);
  // The old turnoff began 1.0 + explosiontime + 0.02 seconds before this run, so 2.5 more seconds
  // carry it past its third second. No new turnoff was called, which leaves a stale timer as what
  // could end this flight.
  run_for(2.5);
  EXPECT_TRUE(p.active_self());
}

// Each row uses a new rocket tagged as the trooper's shot. An enemy bullet sets it off just as
// scenery does, while trooper, shield and pickup let it pass with status 0.
TEST_F(HitResolutionTest, Rocket) {
  struct Case {
    const char* other;
    int to_drovak;
    bool blast;  // stopped, rocket off, blast on, sound, status 1
  };
  const Case cases[] = {
      {"Enemy", kImpact, true}, {"Scenery", 0, true}, {"bullet", 0, true},
      {"Player", 0, false},     {"shield", 0, false}, {"PowerUp", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    health->currentHealth = health->startingHealth;
    TheVariables::life = 100;
    Object& p = projectile(squad_rocket_template(), "playershot");
    auto& rocket = *p.get<rocketmanager>();
    rocket.impact = kImpact;
    const std::uint32_t plays = p.get<AudioSource>()->play_count();
    Object& o = other(c.other);
    rocket.collision_entered(Collision{&o, o.get<Collider>(), {}});
    EXPECT_EQ(drovak_damage(), c.to_drovak);
    EXPECT_EQ(trooper_damage(), 0);
    EXPECT_EQ(rocket.status, c.blast ? 1 : 0);
    EXPECT_EQ(p.get<Body>()->velocity.x == 0, c.blast);
    EXPECT_EQ(!rocket.bullet->active_self(), c.blast);
    EXPECT_EQ(rocket.explosion->active_self(), c.blast);
    EXPECT_EQ(p.get<AudioSource>()->play_count() - plays, c.blast ? 1u : 0u);
    // Only a rocket that went off has an end to wait for; explosiontime later it is switched off.
    if (c.blast) {
      run_for(rocket.explosiontime + 0.02);
      EXPECT_FALSE(p.active_self());
    }
  }
}

// The wall sets the rocket off first, so the later contacts meet a blast with status 1. Unlike a
// spent bullet, which ignores further contacts, a blast goes on dealing damage.
TEST_F(HitResolutionTest, RocketBlastGrowsHurtsEachDrovakPerContactAndShrinksOnReuse) {
  Object& p = projectile(squad_rocket_template(), "playershot");
  auto& rocket = *p.get<rocketmanager>();
  Collider& sphere = *p.get<Collider>();
  EXPECT_FLOAT_EQ(sphere.radius, 0.3f);
  rocket.impact = kImpact;
  Object& wall = other("Scenery");
  rocket.collision_entered(Collision{&wall, wall.get<Collider>(), {}});
  // Every Drovak the growing blast touches takes the impact, once per contact.
  Object& drovak = other("Enemy");
  rocket.collision_entered(Collision{&drovak, drovak.get<Collider>(), {}});
  EXPECT_EQ(drovak_damage(), kImpact);
  // The hook doesn't remember whom it has hurt: a second call takes another 12, 24 in all. One hit
  // per Drovak therefore depends on each touch being reported once.
  rocket.collision_entered(Collision{&drovak, drovak.get<Collider>(), {}});
  EXPECT_EQ(drovak_damage(), 2 * kImpact);
  Object& trooper = other("Player");
  rocket.collision_entered(Collision{&trooper, trooper.get<Collider>(), {}});
  EXPECT_EQ(trooper_damage(), 0);

  run_for(rocket.explosiontime / 2);
  // Growth is linear, so at half time the radius is the initial 0.3 plus half of explosionrange.
  // The tolerance of 0.1 leaves room for growth in whole frames.
  EXPECT_NEAR(sphere.radius, 0.3f + rocket.explosionrange / 2, 0.1f);
  run_for(rocket.explosiontime / 2 + 0.02);
  EXPECT_FALSE(p.active_self());
  // The radius and status must return to their starting values, or the next rocket from this
  // object would start as a grown blast.
  EXPECT_FLOAT_EQ(sphere.radius, 0.3f);
  EXPECT_EQ(rocket.status, 0);
  EXPECT_TRUE(rocket.bullet->active_self());
  EXPECT_FALSE(rocket.explosion->active_self());
}

// --- Through the physics step ------------------------------------------------

class HitPhysicsTest : public BattleFixture {};

// Shooter and trooper stand 7 apart in z, and 2 seconds at 5 a second cover 10, enough to arrive.
// The bullet count of the pool goes from one to none, which shows the return.
TEST_F(HitPhysicsTest, DrovakBulletHurtsTheTrooperOnceAndReturnsToItsPool) {
  trooper({10, 0, 12});
  Object& d = drovak({10, 0, 5});
  auto& mind = *d.get<EnemyController>();
  hold(d);
  step();
  mind.firingbullets();
  ASSERT_EQ(active_count(bullets->MarineBulletObjects), 1);
  run_for(2.0);  // 6.3 units at 5 a second, from the muzzle
  // This is a single hit of 15, the bullet's own impact; a second hit would leave 70.
  EXPECT_EQ(TheVariables::life, 85);
  EXPECT_EQ(active_count(bullets->MarineBulletObjects), 0);
}

// The free-standing shield at z 12 lies between the shooter at z 5 and the trooper at z 14. A
// bullet that got through would have time to arrive, since 2.5 seconds cover 12.5 units and the
// trooper is 9 away.
TEST_F(HitPhysicsTest, DrovakBulletBurstsHarmlesslyOnTheShieldAndOnAnotherDrovak) {
  trooper({10, 0, 14});
  Object& shield = world.create("Shield");
  shield.tag = "shield";
  shield.set_position({10, 1, 12});
  shield.add<Collider>().radius = 0.8f;
  Object& d = drovak({10, 0, 5});
  Object& d2 = drovak({25, 0, 5});
  hold(d);
  hold(d2);
  step();
  d.get<EnemyController>()->firingbullets();
  run_for(2.5);
  EXPECT_EQ(TheVariables::life, 100);
  // Turned toward its neighbour, the second one hits the first.
  d2.set_rotation(Quat::yaw(-90));
  d2.get<EnemyController>()->firingbullets();
  // The two Drovaks are 15 apart in x, and 4 seconds at 5 a second cover 20.
  run_for(4.0);
  EXPECT_EQ(d.get<EnemyHealth>()->currentHealth, d.get<EnemyHealth>()->startingHealth);
  EXPECT_EQ(TheVariables::life, 100);
}

// Here the physics step itself builds the contact that ShieldCarriedByTheTrooperIsReadAsTheShield
// makes by hand. A bullet taken for a hit on the trooper would lower life to 85.
TEST_F(HitPhysicsTest, DrovakBulletBurstsOnTheShieldTheTrooperCarries) {
  Object& t = trooper({10, 0, 12});
  Object& shield = world.create("Shield", &t);
  shield.tag = "shield";
  shield.set_local_position({0, 1, 0});
  shield.add<Collider>().radius = 0.8f;
  Object& d = drovak({10, 0, 5});
  hold(d);
  step();
  d.get<EnemyController>()->firingbullets();
  run_for(2.0);
  EXPECT_EQ(TheVariables::life, 100);
  EXPECT_EQ(active_count(bullets->MarineBulletObjects), 0);
}

// The wall's near face is at x 19.5, so a rocket of radius 0.3 stops near x 19.2. The two close
// Drovaks are then about 2.2 away across the floor and the far one about 7.2, outside the blast.
TEST_F(HitPhysicsTest, RocketOnAWallBlastsEachNearbyDrovakExactlyOnce) {
  Object& wall = world.create("Wall");
  wall.tag = "Scenery";
  wall.set_position({20, 1.5f, 10});
  auto& box = wall.add<Collider>();
  box.shape = Collider::Shape::box;
  box.size = {1, 3, 10};
  DrovakDesign tough = grunt();
  // Enough health to take several impacts, so a double hit would show as a wrong number and not
  // end in a kill.
  tough.health = 1000;
  Object& a = drovak({18, 0, 8.2f}, tough);
  Object& b = drovak({18, 0, 11.8f}, tough);
  Object& far = drovak({12, 0, 10}, tough);
  for (Object* o : {&a, &b, &far}) hold(*o);
  step();
  Object& p = world.instantiate(squad_rocket_template(), {16, 1, 10}, Quat::yaw(90));
  auto& rocket = *p.get<rocketmanager>();
  p.get<Body>()->velocity = {5, 0, 0};
  run_for(1.0 + rocket.explosiontime);
  // The blast overlaps them for many frames while it grows, yet exactly one impact is missing.
  EXPECT_EQ(a.get<EnemyHealth>()->currentHealth, 1000 - rocket.impact);
  EXPECT_EQ(b.get<EnemyHealth>()->currentHealth, 1000 - rocket.impact);
  EXPECT_EQ(far.get<EnemyHealth>()->currentHealth, 1000);
  EXPECT_FALSE(p.active_self());
  EXPECT_FLOAT_EQ(p.get<Collider>()->radius, 0.3f);
}

// The blast grows where the rocket hit, between a ruin, a Drovak and the
// trooper, and pushes nothing: not itself, not the trooper.
TEST_F(HitPhysicsTest, RocketBlastStaysWhereItHitAndPushesNothing) {
  Object& ruin = world.create("Ruin");
  ruin.tag = "Scenery";
  ruin.set_position({20, 1.5f, 10});
  auto& box = ruin.add<Collider>();
  box.shape = Collider::Shape::box;
  box.size = {1, 3, 10};
  Object& t = trooper({18.4f, 0, 11.3f});
  DrovakDesign tough = grunt();
  tough.health = 1000;
  Object& d = drovak({18.4f, 0, 8.6f}, tough);
  hold(d);
  step();
  // Read after a step, so movement while the trooper settles isn't blamed on the blast.
  const Vec3 trooper_at = t.position();
  Object& p = world.instantiate(squad_rocket_template(), {16, 1, 10}, Quat::yaw(90));
  auto& rocket = *p.get<rocketmanager>();
  p.get<Body>()->velocity = {5, 0, 0};
  // Stops in the very frame the rocket goes off, so its position can be compared later; the limit
  // of 120 steps keeps a miss from looping forever and leaves it to the assertion.
  for (int i = 0; i < 120 && rocket.status == 0; ++i) step();
  ASSERT_EQ(rocket.status, 1);
  const Vec3 hit_at = p.position();
  EXPECT_GT(hit_at.x, 18.5f);  // at the ruin's face
  // Ends just before the reset, which would shrink the radius to 0.3 and set the status to 0.
  run_for(rocket.explosiontime - 0.05);
  ASSERT_EQ(rocket.status, 1);
  // Trooper and Drovak are about 1.5 and 1.6 away from the hit, so at this radius the blast
  // reaches past both, and their staying put means something.
  EXPECT_GT(p.get<Collider>()->radius, 2.0f);
  EXPECT_LT((p.position() - hit_at).length(), 1e-4f);
  EXPECT_LT((t.position() - trooper_at).length(), 1e-4f);
  EXPECT_EQ(TheVariables::life, 100);
  // Its hits still land.
  EXPECT_EQ(d.get<EnemyHealth>()->currentHealth, 1000 - rocket.impact);
  run_for(0.1);
  EXPECT_FALSE(p.active_self());
}

TEST_F(HitPhysicsTest, TrooperShotsFlyThroughTheShieldAndPickups) {
  // The shield is solid, so only a trigger shot passes it; a pickup is a
  // trigger, which every shot passes.
  struct Case {
    Prefab shot;
    bool shield;
  };
  const Case cases[] = {{squad_laser_template(), true}, {squad_bullet_template(), false}};
  float lane = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot.name);
    // The first row runs at x 8 and the second at x 12, far enough apart not to touch each other's
    // objects.
    lane += 4;
    if (c.shield) {
      Object& shield = world.create("Shield");
      shield.tag = "shield";
      shield.set_position({lane, 1, 8});
      shield.add<Collider>().radius = 0.8f;
    }
    Object& pickup = world.create("Pickup");
    pickup.tag = "PowerUp";
    pickup.set_position({lane, 1, 10});
    pickup.add<Collider>().is_trigger = true;
    Object& d = drovak({lane, 0, 13});
    hold(d);
    step();
    // The shot starts before the shield at z 8 and must pass it and the pickup at z 10 to reach
    // the Drovak at z 13. That is 6.5 units, and 1.8 seconds at 5 a second cover 9.
    Object& shot = world.instantiate(c.shot, {lane, 1, 6.5f}, Quat{});
    shot.get<Body>()->velocity = {0, 0, 5};
    // The laser carries DestroyByContact2 and the bullet DestroyByContact3, so the impact is read
    // from whichever is there.
    const int impact = shot.get<DestroyByContact2>() != nullptr
                           ? shot.get<DestroyByContact2>()->impact
                           : shot.get<DestroyByContact3>()->impact;
    run_for(1.8);
    const EnemyHealth& health = *d.get<EnemyHealth>();
    EXPECT_EQ(health.currentHealth, health.startingHealth - impact);
    // A hit either switches the shot off or stops it; one that is still active at full speed has
    // met nothing.
    EXPECT_FALSE(shot.active_self() && shot.get<Body>()->velocity.z == 5) << "never hit";
  }
}

}  // namespace
}  // namespace vx::testing
