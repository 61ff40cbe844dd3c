// Pickups and generators, touched through the physics step: the trooper
// walks into them, other bodies change nothing.
#include "content/pickups.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "powerups/health_generator.hpp"
#include "powerups/power_up_generator.hpp"
#include "powerups/power_up_health.hpp"
#include "powerups/power_up_laser.hpp"
#include "powerups/power_up_rocket.hpp"
#include "state/battle_status.hpp"
#include "state/counts.hpp"
#include "tests/trooper/trooper_rig.hpp"

namespace vx {
namespace {

using V = TheVariables;

// The trooper's world with the sound source and the six counters the
// pickups write, and a capsule on the trooper so that it touches things.
struct PickupRig : test::TrooperRig {
  AudioSource* sound = nullptr;
  const Vec3 home{2, 0.1f, 2};

  PickupRig() {
    sound = &world.create("SoundEffects").add<AudioSource>();
    // Only four counters are made here; the laser and rocket texts come with the trooper's rig.
    for (const char* name : {"HealthTxt", "ShieldTxt", "SpeedTxt", "GhostTxt"})
      world.create(name).add<Text>();
    make_trooper(home);
    auto& capsule = trooper->add<Collider>();
    capsule.shape = Collider::Shape::capsule;
    capsule.radius = 0.35f;
    capsule.height = 1.9f;
    // Half of the height 1.9 is 0.95, so the capsule stands on the trooper's origin and reaches
    // from 0 to 1.9 above it.
    capsule.center = {0, 0.95f, 0};
  }

  Object& place(const Prefab& p, Vec3 at = {10, 0, 10}) { return world.instantiate(p, at, Quat{}); }
  // Walks the trooper onto `at` and lets the physics see it.
  void walk_to(Vec3 at) {
    // The height of `at` is ignored; the trooper stays 0.1 above the ground wherever it is sent.
    trooper->set_position({at.x, 0.1f, at.z});
    frame(2);
  }
  // Home lies well away from the spots the tests use, so going there ends a touch and the next
  // walk counts as a new visit.
  void walk_home() { walk_to(home); }
  // Seconds become whole frames at 60 per second, rounded to the nearest: 0.15 s gives 9 frames.
  void run(double seconds) { frame(static_cast<int>(seconds * 60 + 0.5)); }
  // A body of another kind, dropped onto `at`.
  Object& intruder(const char* tag, Vec3 at) {
    Object& o = world.create(std::string(tag) + "Body");
    o.tag = tag;
    // Kinematic, so the body stays where it is put instead of falling or being pushed away.
    o.add<Body>().kinematic = true;
    auto& c = o.add<Collider>();
    c.radius = 0.3f;
    c.center = {0, 0.8f, 0};
    o.set_position(at);
    return o;
  }
  // Counts by tag alone, so the plain markers of the generator tests count like real pickups.
  std::size_t pickups() const { return world.find_all_with_tag("PowerUp").size(); }
  std::string counter(const char* name) const { return world.find(name)->get<Text>()->text; }
};

TEST(PickupsTest, ChargePickupsRaiseTheirChargesAndAreUsedUp) {
  struct Case {
    const char* name;
    Prefab (*pickup)();
    int* charges;
    const char* counter;
  };
  const Case cases[] = {
      {"health", health_charge_pickup, &V::health, "HealthTxt"},
      {"shield", shield_pickup, &V::shield, "ShieldTxt"},
      {"speed", speed_pickup, &V::speed, "SpeedTxt"},
      {"laser", laser_pickup, &V::laser, "LaserTxt"},
      {"rocket", rocket_pickup, &V::rocket, "RocketTxt"},
      {"ghost", ghost_pickup, &V::ghost, "GhostTxt"},
  };
  for (const Case& c : cases) {
    // A rig for each case, so that the sound count and the number of pickups start from nothing.
    PickupRig rig;
    Object& pickup = rig.place(c.pickup());
    EXPECT_EQ(pickup.tag, "PowerUp") << c.name;
    // Four of the pickups add one charge. Laser and rocket carry their own amount, which is read
    // from the component so the check follows the prefab's value.
    int amount = 1;
    if (auto* laser = pickup.get<PowerUpLaser>()) amount = laser->Laserval;
    if (auto* rocket = pickup.get<PowerUpRocket>()) amount = rocket->Rockectval;
    ASSERT_GE(amount, 1) << c.name;
    *c.charges = 3;
    rig.frame();
    EXPECT_EQ(*c.charges, 3) << c.name;  // nothing touched yet

    rig.walk_to(pickup.position());
    EXPECT_EQ(*c.charges, 3 + amount) << c.name;
    EXPECT_EQ(rig.counter(c.counter), std::to_string(3 + amount)) << c.name;
    EXPECT_EQ(rig.pickups(), 0u) << c.name;
    EXPECT_EQ(rig.sound->play_count(), 1u) << c.name;
    EXPECT_EQ(rig.sound->played_clip(), "pickup_charge") << c.name;
  }
}

TEST(PickupsTest, HealthPickupHealsUpToFull) {
  PickupRig rig;
  Object& first = rig.place(health_pickup());
  // The amount is read from the prefab. The checks below hold for 5 to 50: more than 50 would be
  // capped in the first step, and less than 5 would not lift 95 to 100.
  int heal = first.get<PowerUpHealth>()->Healthval;
  ASSERT_GT(heal, 0);
  V::life = 50;
  rig.walk_to(first.position());
  EXPECT_EQ(V::life, 50 + heal);
  EXPECT_FLOAT_EQ(rig.slider->value, static_cast<float>(50 + heal));
  EXPECT_EQ(rig.sound->played_clip(), "pickup_health");
  EXPECT_EQ(V::health, 1);  // healing at once, no charge

  rig.walk_home();
  V::life = 95;
  rig.walk_to(rig.place(health_pickup(), {20, 0, 20}).position());
  EXPECT_EQ(V::life, 100);
}

TEST(PickupsTest, HealthPickupIsUsedUpEvenWhenItHealsNothing) {
  struct Case {
    const char* why;
    int life;
    int trooperstatus;
    const char* status;
  };
  // Each row gives one reason why the trooper cannot be healed: life already at 100, a state that
  // refuses healing, or a battle that has ended.
  const Case cases[] = {
      {"full health", 100, 1, battle_status::kPlaying},
      {"invulnerable", 40, 6, battle_status::kPlaying},
      {"battle won", 40, 1, battle_status::kGameOverWon},
      {"battle over", 40, 1, battle_status::kGameOver},
  };
  for (const Case& c : cases) {
    PickupRig rig;
    Object& pickup = rig.place(health_pickup());
    V::life = c.life;
    V::trooperstatus = c.trooperstatus;
    V::status = c.status;
    rig.walk_to(pickup.position());
    EXPECT_EQ(V::life, c.life) << c.why;
    // The pickup goes away on the touch itself, whether or not any life was gained.
    EXPECT_EQ(rig.pickups(), 0u) << c.why;
  }
}

TEST(PickupsTest, ChargesStopAtTheirLimit) {
  const std::pair<Prefab (*)(), int*> cases[] = {
      {laser_pickup, &V::laser}, {rocket_pickup, &V::rocket}, {ghost_pickup, &V::ghost}};
  for (const auto& [pickup, charges] : cases) {
    // From one below the limit, a pickup worth several charges would overshoot unless the sum is
    // capped; from the limit itself nothing may be added.
    for (int before : {kMaxCount - 1, kMaxCount}) {
      PickupRig rig;
      *charges = before;
      rig.walk_to(rig.place(pickup()).position());
      EXPECT_EQ(*charges, kMaxCount) << before;
    }
  }
}

TEST(PickupsTest, ChargePickupsIgnoreTheBattleStatus) {
  PickupRig rig;
  // A won battle stops a health pickup from healing, but a charge is still added.
  V::status = battle_status::kGameOverWon;
  V::ghost = 0;
  rig.walk_to(rig.place(ghost_pickup()).position());
  EXPECT_EQ(V::ghost, 1);
  EXPECT_EQ(rig.pickups(), 0u);
}

TEST(PickupsTest, OnlyTheTrooperTakesAPickup) {
  PickupRig rig;
  Object& pickup = rig.place(shield_pickup());
  rig.intruder("Enemy", pickup.position());
  rig.intruder("playershot", pickup.position());
  // The trooper stays at home while both bodies lie on the pickup for three frames, long enough
  // for the physics to report them.
  rig.frame(3);
  EXPECT_EQ(V::shield, 1);
  EXPECT_EQ(rig.pickups(), 1u);
  EXPECT_EQ(rig.sound->play_count(), 0u);
}

TEST(PickupsTest, ATrooperTouchingWithTwoShapesTakesAPickupOnce) {
  PickupRig rig;
  // A second shape on the same trooper overlaps the pickup too, so one step can report two
  // touches. Counting both would add the amount twice.
  auto& feet = rig.trooper->add<Collider>();
  feet.radius = 0.3f;
  feet.center = {0, 0.3f, 0};
  Object& pickup = rig.place(rocket_pickup());
  int amount = pickup.get<PowerUpRocket>()->Rockectval;
  rig.walk_to(pickup.position());
  EXPECT_EQ(V::rocket, 2 + amount);
  EXPECT_EQ(rig.sound->play_count(), 1u);
}

TEST(PickupsTest, TwoPickupsOnOneSpotAreBothTaken) {
  PickupRig rig;
  V::speed = 0;
  rig.place(speed_pickup());
  rig.place(speed_pickup());
  // Both pickups lie at the default place, so a single step touches them together: 0 + 1 + 1 = 2.
  rig.walk_to({10, 0, 10});
  EXPECT_EQ(V::speed, 2);
  EXPECT_EQ(rig.pickups(), 0u);
}

// A plain marker for the generator tests: the tag, no trigger of its own.
Prefab marker(const char* name) {
  // With no collider the marker cannot be taken, so in the generator tests the number of pickups
  // only grows.
  return Prefab{name, [](Object& root) { root.tag = "PowerUp"; }, {}, {}};
}

// Builds a generator by hand. The list and the check time are set after the component is added,
// which is early enough because the first pickup is made in the first frame, not on adding.
template <class Generator>
Generator& make_generator(PickupRig& rig, std::vector<Prefab> list, float checktime,
                          Vec3 at = {20, 0, 20}) {
  Object& o = rig.world.create("Generator");
  o.set_local_position(at);
  // Turned by a quarter so that a test can see whether the pickup takes over the generator's
  // rotation as well as its place.
  o.set_local_rotation(Quat::yaw(90));
  auto& volume = o.add<Collider>();
  volume.shape = Collider::Shape::capsule;
  volume.radius = 0.9f;
  // A trigger reports the trooper walking in without blocking it.
  volume.is_trigger = true;
  volume.center = {0, 1, 0};
  auto& g = o.add<Generator>();
  g.PowerUps = std::move(list);
  g.checktime = checktime;
  return g;
}

template <class Generator>
class GeneratorTest : public ::testing::Test {};
using GeneratorKinds = ::testing::Types<PowerUpGenerator, HealthGenerator>;
// Runs each typed test below once for either generator class, so both must keep the same
// behaviour.
TYPED_TEST_SUITE(GeneratorTest, GeneratorKinds);

TYPED_TEST(GeneratorTest, MakesOneAtTheStartAtItsPoseAtTheTopLevel) {
  PickupRig rig;
  make_generator<TypeParam>(rig, {marker("Only")}, 2);
  EXPECT_EQ(rig.pickups(), 0u);
  rig.frame();
  ASSERT_EQ(rig.pickups(), 1u);
  Object* made = rig.world.find_with_tag("PowerUp");
  EXPECT_EQ(made->name, "Only");
  EXPECT_EQ(made->parent(), nullptr);
  EXPECT_NEAR(made->position().x, 20, 1e-5f);
  EXPECT_NEAR(made->position().z, 20, 1e-5f);
  EXPECT_NEAR(made->euler_angles().y, 90, 1e-3f);
  // Five seconds is more than twice the check time, so a generator that repeated by itself would
  // show here.
  rig.run(5);
  EXPECT_EQ(rig.pickups(), 1u);  // nothing more without a visit
}

TYPED_TEST(GeneratorTest, EachVisitMakesAnotherAfterTheCheckTime) {
  PickupRig rig;
  make_generator<TypeParam>(rig, {marker("Only")}, 2);
  rig.frame();
  rig.walk_to({20, 0, 20});
  // The walk takes 2 frames and this run 114, which makes 116 of the 120 frames in the two
  // seconds; the 9 frames that follow pass the mark.
  rig.run(1.9);
  EXPECT_EQ(rig.pickups(), 1u);
  rig.run(0.15);
  EXPECT_EQ(rig.pickups(), 2u);

  // Two visits within the check time: two more, one after the other.
  rig.walk_home();
  rig.walk_to({20, 0, 20});
  rig.run(0.5);
  // The trooper must leave the volume before it can enter again. The second visit begins about
  // 0.57 s after the first, so the two orders fall due that far apart, one before each of the
  // checks below.
  rig.walk_home();
  rig.walk_to({20, 0, 20});
  rig.run(1.5);
  EXPECT_EQ(rig.pickups(), 3u);
  rig.run(0.6);
  EXPECT_EQ(rig.pickups(), 4u);
}

TYPED_TEST(GeneratorTest, OtherBodiesDoNotCount) {
  PickupRig rig;
  make_generator<TypeParam>(rig, {marker("Only")}, 1);
  rig.frame();
  rig.intruder("Enemy", {20, 0, 20});
  rig.intruder("playershot", {20, 0, 20});
  // Twice the check time, so a pickup ordered by either body would have appeared.
  rig.run(2);
  EXPECT_EQ(rig.pickups(), 1u);
}

TYPED_TEST(GeneratorTest, EveryTemplateOfTheListComesUp) {
  PickupRig rig;
  auto& g = make_generator<TypeParam>(rig, {marker("A"), marker("B"), marker("C")}, 1);
  rig.frame();
  // Direct calls skip the visit and the wait; 59 of them and the pickup of the first frame make
  // 60.
  for (int i = 0; i < 59; ++i) g.GeneratePowerUp();
  std::set<std::string> seen;
  for (Object* o : rig.world.find_all_with_tag("PowerUp")) seen.insert(o->name);
  EXPECT_EQ(rig.pickups(), 60u);
  EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
}

TYPED_TEST(GeneratorTest, AnEmptyListMakesNothingAndSaysSo) {
  int warnings = 0;
  // The sink counts into a local variable by reference, so the previous sink has to be put back
  // before the test returns.
  auto previous = log::set_sink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::warning && text.find("Generator") != std::string_view::npos) ++warnings;
  });
  {
    // The inner block destroys the rig while the counting sink is still in place.
    PickupRig rig;
    make_generator<TypeParam>(rig, {}, 1);
    rig.frame();
    rig.walk_to({20, 0, 20});
    rig.run(1.2);
    EXPECT_EQ(rig.pickups(), 0u);
  }
  log::set_sink(previous);
  // One warning for the attempt at the start and one for the attempt the visit ordered.
  EXPECT_EQ(warnings, 2);
}

TEST(PickupsTest, AGeneratorsOwnPickupIsTakenOnTheVisitThatOrdersTheNext) {
  PickupRig rig;
  make_generator<PowerUpGenerator>(rig, {laser_pickup()}, 3);
  rig.frame();
  int before = V::laser;
  rig.walk_to({20, 0, 20});
  EXPECT_GT(V::laser, before);
  EXPECT_EQ(rig.pickups(), 0u);
  // Away from the generator, or the trooper would take the next pickup as soon as it appeared.
  rig.walk_home();
  rig.run(3.1);
  EXPECT_EQ(rig.pickups(), 1u);
}

}  // namespace
}  // namespace vx
