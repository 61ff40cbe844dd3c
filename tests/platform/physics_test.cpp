#include "platform/physics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/random.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

// Writes down every enter event its object receives, and may react to it.
class Recorder : public Behaviour {
 public:
  std::vector<std::string> triggers;
  std::vector<std::string> collisions;
  std::vector<Vec3> normals;
  std::function<void(Object& other)> react;

  void trigger_entered(Collider& other) override {
    triggers.push_back(other.object().name);
    if (react) react(other.object());
  }
  void collision_entered(const Collision& c) override {
    collisions.push_back(c.other->name);
    normals.push_back(c.normal);
    if (react) react(*c.other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  World world;

  // One frame is exactly one fixed step.
  void run(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(static_cast<double>(world.time().fixed_delta));
  }

  Object& ball(const std::string& name, Vec3 at, float radius, bool with_body,
               bool trigger = false) {
    Object& o = world.create(name);
    o.set_local_position(at);
    if (with_body) o.add<Body>();
    auto& c = o.add<Collider>();
    c.radius = radius;
    c.is_trigger = trigger;
    return o;
  }

  Object& capsule(const std::string& name, Vec3 at, float radius, float height, bool with_body) {
    Object& o = world.create(name);
    o.set_local_position(at);
    if (with_body) o.add<Body>();
    auto& c = o.add<Collider>();
    c.shape = Collider::Shape::capsule;
    c.radius = radius;
    c.height = height;
    return o;
  }

  Object& wall(const std::string& name, Vec3 at, Vec3 size, float yaw = 0) {
    Object& o = world.create(name);
    o.set_local_position(at);
    o.set_local_rotation(Quat::yaw(yaw));
    auto& c = o.add<Collider>();
    c.shape = Collider::Shape::box;
    c.size = size;
    return o;
  }

  static Recorder& rec(Object& o) {
    if (auto* r = o.get<Recorder>()) return *r;
    return o.add<Recorder>();
  }
};

TEST_F(PhysicsTest, TriggerEntersOncePerContactAndAgainAfterReactivation) {
  Object& target = wall("Target", {0, 0, 0}, {1, 1, 1});
  Object& shot = ball("Shot", {0.2f, 0, 0}, 0.1f, true, true);
  shot.get<Body>()->kinematic = true;
  Recorder& shot_events = rec(shot);
  Recorder& target_events = rec(target);

  run(5);
  EXPECT_EQ(shot_events.triggers, std::vector<std::string>{"Target"});
  EXPECT_EQ(target_events.triggers, std::vector<std::string>{"Shot"});
  EXPECT_TRUE(shot_events.collisions.empty());

  // Off for a step: the contact ends, so coming back begins a new one.
  shot.set_active(false);
  run();
  shot.set_active(true);
  run(3);
  EXPECT_EQ(shot_events.triggers.size(), 2u);

  // Off and on again between two steps, as a pool hands a shot out again.
  shot.set_active(false);
  shot.set_active(true);
  run(3);
  EXPECT_EQ(shot_events.triggers.size(), 3u);
  EXPECT_EQ(target_events.triggers.size(), 3u);

  // An ancestor switched off and on counts too.
  Object& holder = world.create("Holder");
  shot.set_parent(&holder, true);
  run();
  holder.set_active(false);
  holder.set_active(true);
  run();
  EXPECT_EQ(shot_events.triggers.size(), 4u);
}

TEST_F(PhysicsTest, CollisionGoesToBothPartiesWithTheBodysObjectAsOther) {
  Object& block = wall("Block", {2, 0, 0}, {1, 2, 1});
  // The body sits on the root, the collider on a child.
  Object& runner = world.create("Runner");
  runner.add<Body>().velocity = {3, 0, 0};
  Object& shell = world.create("Shell", &runner);
  shell.add<Collider>().radius = 0.25f;
  Recorder& runner_events = rec(runner);
  Recorder& shell_events = rec(shell);
  Recorder& block_events = rec(block);

  run(60);
  ASSERT_EQ(runner_events.collisions, std::vector<std::string>{"Block"});
  EXPECT_EQ(shell_events.collisions, std::vector<std::string>{"Block"});
  ASSERT_EQ(block_events.collisions, std::vector<std::string>{"Runner"});
  // Normals point from the other party toward the receiver.
  EXPECT_NEAR(runner_events.normals[0].x, -1, 1e-3);
  EXPECT_NEAR(block_events.normals[0].x, 1, 1e-3);
  // Held at the wall's face all along.
  EXPECT_NEAR(runner.position().x, 1.5f - 0.25f, 1e-3);
}

TEST_F(PhysicsTest, StaticSceneryAndOneBodysOwnCollidersNeverReport) {
  Object& a = wall("A", {0, 0, 0}, {2, 2, 2});
  Object& b = ball("B", {0.5f, 0, 0}, 1, false, false);
  Object& c = ball("C", {0, 0, 0.5f}, 1, false, true);
  Object& d = ball("D", {10, 0, 0}, 0.5f, true);
  auto& second = d.add<Collider>();
  second.radius = 0.5f;
  second.center = {0.2f, 0, 0};
  for (Object* o : {&a, &b, &c, &d}) rec(*o);
  run(5);
  for (Object* o : {&a, &b, &c, &d}) {
    EXPECT_TRUE(rec(*o).triggers.empty()) << o->name;
    EXPECT_TRUE(rec(*o).collisions.empty()) << o->name;
  }
}

struct WallCase {
  const char* name;
  float yaw;
  bool by_move_position;
  float speed;  // units per second toward the wall
};

class PhysicsWallTest : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(PhysicsWallTest, BodyStaysOutOfTheWall) {
  const WallCase& param = GetParam();
  // A thin wall across the way at x = 3, turned about the vertical.
  Object& barrier = wall("Wall", {3, 0, 0}, {0.2f, 3, 200}, param.yaw);
  Object& trooper = capsule("Trooper", {0, 0, 0}, 0.4f, 2, true);
  Body& body = *trooper.get<Body>();
  if (!param.by_move_position) body.velocity = {param.speed, 0, 0};
  const float dt = world.time().fixed_delta;
  for (int i = 0; i < 240; ++i) {
    if (param.by_move_position)
      body.move_position(trooper.position() + Vec3{param.speed * dt, 0, 0});
    run();
    // The capsule's axis never comes closer to the wall than its radius.
    float clearance = barrier.get<Collider>()->signed_distance(trooper.position());
    ASSERT_GT(clearance, 0.4f - 2e-3f) << "step " << i;
    // And it is still on the near side.
    ASSERT_LT(dot(trooper.position() - barrier.position(), barrier.right()), 0) << "step " << i;
  }
  EXPECT_NEAR(trooper.position().y, 0, 1e-6);
  EXPECT_NEAR(barrier.get<Collider>()->signed_distance(trooper.position()), 0.4f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsWallTest,
                         ::testing::Values(WallCase{"VelocitySlow", 0, false, 1},
                                           WallCase{"VelocityFast", 0, false, 40},
                                           WallCase{"VelocityTurnedWall", 30, false, 6},
                                           WallCase{"MoveSlow", 0, true, 1},
                                           WallCase{"MoveFast", 0, true, 40},
                                           WallCase{"MoveTurnedWall", -30, true, 6}),
                         [](const ::testing::TestParamInfo<WallCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(PhysicsTest, EveryShapeOfAFastBodyStopsAtAThinWall) {
  // Fast enough to cross the wall in one step: each sub-step moves the
  // shape the wall is tested against, whatever its kind.
  const Collider::Shape kinds[] = {Collider::Shape::sphere, Collider::Shape::capsule,
                                   Collider::Shape::box};
  float z = 0;
  for (const Collider::Shape kind : kinds) {
    Object& mover = world.create("Mover");
    mover.set_local_position({0, 0, z});
    Body& body = mover.add<Body>();
    auto& c = mover.add<Collider>();
    c.shape = kind;
    c.radius = 0.3f;
    c.height = 1.0f;
    c.size = {0.6f, 1, 0.6f};
    body.velocity = {60, 0, 0};
    z += 10;
  }
  Object& barrier = wall("Wall", {3, 0, 10}, {0.2f, 3, 40});
  run(30);
  // Every shape is 0.3 across from its centre to its side facing the wall.
  for (Object* o : world.objects()) {
    if (o->get<Body>() == nullptr) continue;
    EXPECT_LE(o->position().x, barrier.position().x - 0.1f - 0.3f + 2e-3f)
        << static_cast<int>(o->get<Collider>()->shape);
    EXPECT_GT(o->position().x, 2) << static_cast<int>(o->get<Collider>()->shape);
  }
}

TEST_F(PhysicsTest, KinematicBodiesPassWallsAndPushOthers) {
  wall("Wall", {1, 0, 0}, {0.2f, 2, 4});
  Object& ghost = ball("Ghost", {0, 0, 0}, 0.3f, true);
  ghost.get<Body>()->kinematic = true;
  ghost.get<Body>()->velocity = {3, 0, 0};
  Object& loose = ball("Loose", {3, 0, 0}, 0.3f, true);
  run(50);  // one second
  EXPECT_NEAR(ghost.position().x, 3, 1e-3);
  // The loose ball stood in the ghost's way and was pushed ahead of it.
  EXPECT_GE(loose.position().x - ghost.position().x, 0.6f - 2e-3f);
}

// Kinematic bodies are placed from outside the physics (a Drovak by its
// navigation), by any distance between two steps: whatever now stands in the
// way of a loose body keeps it out, be it one placed over other cells or
// another one over the same cells.
TEST_F(PhysicsTest, KinematicBodiesKeepOthersOutWhereverTheyAreNowPlaced) {
  struct Case {
    const char* name;
    bool swap_bodies;  // another body in the cells of the first, or the first moved
  };
  for (const Case& test : {Case{"moved to other cells", false}, Case{"another one", true}}) {
    World fresh;
    auto kinematic_ball = [&](const char* name, Vec3 at) -> Object& {
      Object& o = fresh.create(name);
      o.set_local_position(at);
      o.add<Body>().kinematic = true;
      o.add<Collider>().radius = 0.3f;
      return o;
    };
    // The first stands off, in the cells of the loose ball when the second
    // is to come in its place; the second, put away for now, would overlap it.
    Object& first = kinematic_ball("First", {test.swap_bodies ? 1.5f : 5.5f, 0, 0.5f});
    Object& second = kinematic_ball("Second", {0.6f, 0, 0.5f});
    second.set_active(false);
    Object& loose = fresh.create("Loose");
    loose.set_local_position({0.4f, 0, 0.5f});
    loose.add<Body>();
    loose.add<Collider>().radius = 0.3f;
    const auto step = [&] { fresh.step(static_cast<double>(fresh.time().fixed_delta)); };
    step();
    ASSERT_NEAR(loose.position().x, 0.4f, 1e-6f) << test.name;
    Object* blocker = &first;
    if (test.swap_bodies) {
      first.set_active(false);
      second.set_active(true);
      blocker = &second;
    } else {
      first.set_position({0.6f, 0, 0.5f});
    }
    // A few steps, as the grid of the kinematic bodies is kept while they
    // stand still.
    for (int i = 0; i < 3; ++i) step();
    const Vec3 apart = loose.position() - blocker->position();
    EXPECT_GE(apart.length(), 0.6f - 1e-3f) << test.name;
  }
}

TEST_F(PhysicsTest, SceneryThatComesWhereABodyStandsStillPushesItOut) {
  wall("Far", {9, 0, 9}, {1, 2, 1});
  Object& near = wall("Near", {0.35f, 0, 0.5f}, {0.2f, 2, 2});
  near.set_active(false);
  Object& resting = ball("Resting", {0, 0, 0.5f}, 0.3f, true);
  run(2);
  ASSERT_NEAR(resting.position().x, 0, 1e-6f);
  near.set_active(true);
  run(2);
  EXPECT_LE(resting.position().x, 0.25f - 0.3f + 1e-4f);
}

TEST_F(PhysicsTest, ShotStartingInsideAnObstacleAndSlidingOffStillHitsIt) {
  // A Drovak (kinematic capsule) and a shot made overlapping its side, flying
  // almost along its surface: pushed out in the first sub-step, clear of it
  // by the end of the step, the shot has still touched it.
  Object& drovak = capsule("Drovak", {0, 0.9f, 0}, 0.35f, 1.8f, true);
  drovak.get<Body>()->kinematic = true;
  Object& shot = ball("Shot", {0.3f, 1.3f, 0.05f}, 0.1f, true);
  shot.get<Body>()->mass = 0.05f;
  shot.get<Body>()->velocity = {1.9f, 0, 4.6f};
  Recorder& on_shot = rec(shot);
  Recorder& on_drovak = rec(drovak);
  run(1);
  EXPECT_EQ(on_shot.collisions, (std::vector<std::string>{"Drovak"}));
  EXPECT_EQ(on_drovak.collisions, (std::vector<std::string>{"Shot"}));
  run(3);
  EXPECT_EQ(on_shot.collisions.size(), 1u);  // once per contact
}

TEST_F(PhysicsTest, ContactsThatLastReportOnceWhateverOrderTheyAreFoundIn) {
  // Walls registered before and after the bodies, touched within the skin:
  // the ball in the middle finds its pair with the later wall before the
  // other ball finds its pair with the first, and a contact still lasting
  // must be known as such in every step.
  wall("First", {0, 0, 0}, {0.2f, 2, 10});
  Object& middle = ball("Middle", {0.355f, 0, 0}, 0.25f, true);
  Object& other = ball("Other", {0.355f, 0, 3}, 0.25f, true);
  wall("Later", {0.709f, 0, 0}, {0.2f, 2, 1});
  Recorder& on_middle = rec(middle);
  Recorder& on_other = rec(other);
  run(5);
  EXPECT_EQ(on_middle.collisions, (std::vector<std::string>{"First", "Later"}));
  EXPECT_EQ(on_other.collisions, std::vector<std::string>{"First"});
  EXPECT_EQ(world.physics().contact_count(), 3u);
}

TEST_F(PhysicsTest, BodiesThatChangePlacesAlongXStillFindEachOther) {
  // The search for pairs keeps the order along x of the last step while
  // the parts stay the same: one body jumping far past the others and
  // another onto the first must still meet it.
  Object& first = ball("First", {0, 0, 0}, 0.5f, true);
  Object& jumper = ball("Jumper", {5, 0, 0}, 0.5f, true);
  Object& comer = ball("Comer", {10, 0, 0}, 0.5f, true);
  for (Object* o : {&first, &jumper, &comer}) o->get<Body>()->kinematic = true;
  Recorder& on_first = rec(first);
  run();
  EXPECT_TRUE(on_first.collisions.empty());
  jumper.set_local_position({30, 0, 0});
  comer.set_local_position({0.9f, 0, 0});
  run();
  EXPECT_EQ(on_first.collisions, std::vector<std::string>{"Comer"});
}

TEST_F(PhysicsTest, APlaceAskedOfABodyPutAwayIsForgotten) {
  // A pooled shot put away and sent somewhere does not go there on coming
  // back; one asked while active goes in the next step.
  Object& shot = ball("Shot", {0, 0, 0}, 0.1f, true);
  shot.set_active(false);
  shot.get<Body>()->move_position({3, 0, 0});
  run();
  shot.set_active(true);
  run();
  EXPECT_FLOAT_EQ(shot.position().x, 0);
  shot.get<Body>()->move_position({2, 0, 0});
  run();
  EXPECT_FLOAT_EQ(shot.position().x, 2);
}

TEST_F(PhysicsTest, OverlappingBodiesSeparateByMass) {
  Object& trooper = capsule("Trooper", {0, 0, 0}, 0.4f, 2, true);
  Object& bullet = ball("Bullet", {0.45f, 0, 0}, 0.1f, true);
  bullet.get<Body>()->mass = 0.01f;
  Recorder& trooper_events = rec(trooper);
  run();
  // Overlap was 0.05: the trooper moves by about one hundredth of it.
  EXPECT_LT(std::fabs(trooper.position().x), 0.001f);
  EXPECT_GE(bullet.position().x - trooper.position().x, 0.5f - 1e-3f);
  EXPECT_EQ(trooper_events.collisions, std::vector<std::string>{"Bullet"});

  Object& left = ball("Left", {10, 0, 0}, 0.5f, true);
  Object& right = ball("Right", {10.6f, 0, 0}, 0.5f, true);
  run();
  EXPECT_NEAR(left.position().x, 9.8f, 1e-3);
  EXPECT_NEAR(right.position().x, 10.8f, 1e-3);
}

TEST_F(PhysicsTest, GrowingSphereReportsEachNewlyTouchedCollider) {
  Object& blast = ball("Blast", {0, 0, 0}, 0.3f, true);
  blast.get<Body>()->kinematic = true;
  Recorder& blast_events = rec(blast);
  for (int i = 1; i <= 3; ++i)
    capsule("Drovak" + std::to_string(i), {1.0f * i, 0, 0}, 0.3f, 2, false);
  Collider& sphere = *blast.get<Collider>();
  for (int i = 0; i < 40; ++i) {
    sphere.radius += 0.1f;
    run();
  }
  EXPECT_EQ(blast_events.collisions, (std::vector<std::string>{"Drovak1", "Drovak2", "Drovak3"}));
  // Shrunk back and grown again: each contact begins once more.
  sphere.radius = 0.3f;
  run();
  sphere.radius = 1.8f;  // reaches the first two again
  run();
  EXPECT_EQ(blast_events.collisions.size(), 5u);
}

TEST_F(PhysicsTest, HandlersMayDeactivateOrDestroyTheOtherParty) {
  // The shots are registered first, so they hear of each contact first.
  Object& shot_a = ball("ShotA", {0, 0, 0}, 0.2f, true, true);
  Object& shot_b = ball("ShotB", {5, 0, 0}, 0.2f, true, true);
  Object& first = wall("First", {0, 0, 0}, {1, 1, 1});
  Object& second = wall("Second", {5, 0, 0}, {1, 1, 1});
  rec(shot_a).react = [](Object& other) { other.set_active(false); };
  rec(shot_b).react = [this](Object& other) { world.destroy(other); };
  Recorder& first_events = rec(first);
  int second_heard = 0;  // the object is gone by the end: count from its handler
  rec(second).react = [&](Object&) { ++second_heard; };
  run(3);
  EXPECT_EQ(rec(shot_a).triggers, std::vector<std::string>{"First"});
  EXPECT_EQ(rec(shot_b).triggers, std::vector<std::string>{"Second"});
  // The struck party was switched off before its turn: it hears nothing.
  EXPECT_TRUE(first_events.triggers.empty());
  EXPECT_EQ(second_heard, 0);
  EXPECT_FALSE(first.active_self());
  EXPECT_EQ(world.find("Second"), nullptr);
}

TEST_F(PhysicsTest, HandlerThatSwitchesItselfOffHearsNoFurtherContacts) {
  // One trigger touching three targets at once, and making new colliders
  // while events are delivered.
  Object& shot = ball("Shot", {0, 0, 0}, 1.0f, true, true);
  for (int i = 0; i < 3; ++i) wall("T" + std::to_string(i), {0.5f * i, 0, 0}, {0.5f, 0.5f, 0.5f});
  int made = 0;
  rec(shot).react = [&](Object&) {
    ball("Spark" + std::to_string(made++), {0, 0, 0}, 0.5f, true, true);
    shot.set_active(false);
  };
  run(3);
  EXPECT_EQ(rec(shot).triggers, std::vector<std::string>{"T0"});
  EXPECT_EQ(made, 1);
}

TEST_F(PhysicsTest, OnlyEnabledAndActiveCollidersTakePart) {
  Object& target = wall("Target", {0, 0, 0}, {1, 1, 1});
  Object& shot = ball("Shot", {0, 0, 0}, 0.2f, true, true);
  Recorder& events = rec(shot);
  target.get<Collider>()->enabled = false;
  run(2);
  EXPECT_TRUE(events.triggers.empty());
  target.get<Collider>()->enabled = true;
  run(2);
  EXPECT_EQ(events.triggers.size(), 1u);
  // A disabled behaviour hears nothing either.
  events.enabled = false;
  shot.set_active(false);
  shot.set_active(true);
  run(2);
  EXPECT_EQ(events.triggers.size(), 1u);
}

TEST_F(PhysicsTest, SceneryChangedBetweenStepsCountsWhereItNowStands) {
  // Scenery is kept from step to step: a wall moved by its own field or by
  // its parent's, made thicker, or switched off must count as it is now.
  Object& group = world.create("Group");
  Object& barrier = world.create("Barrier", &group);
  barrier.set_local_position({2, 0, 0});
  auto& box = barrier.add<Collider>();
  box.shape = Collider::Shape::box;
  box.size = {0.2f, 3, 20};
  Object& trooper = capsule("Trooper", {0, 0, 0}, 0.4f, 2, true);
  trooper.get<Body>()->velocity = {2, 0, 0};
  run(50);
  EXPECT_NEAR(trooper.position().x, 1.9f - 0.4f, 1e-3);
  // Carried on by its parent, a few cells of the grid further.
  group.set_local_position({4, 0, 0});
  run(120);
  EXPECT_NEAR(trooper.position().x, 5.9f - 0.4f, 1e-3);
  // Thicker: the trooper now stands inside and goes out by the near face.
  box.size = {2.2f, 3, 20};
  run();
  EXPECT_NEAR(trooper.position().x, 4.9f - 0.4f, 1e-3);
  barrier.set_active(false);
  run(50);
  EXPECT_GT(trooper.position().x, 6.0f);
}

TEST_F(PhysicsTest, CollidersSwitchedOverInOneStepTakePartAsTheyNowAre) {
  // The parts of a step are kept for the next: one wall switched off and
  // another on, and a body's collider becoming scenery, leave as many parts
  // as before, each of another collider or body.
  Object& near_wall = wall("Near", {0, 0, 0}, {1, 2, 1});
  Object& far_wall = wall("Far", {10, 0, 0}, {1, 2, 1});
  far_wall.set_active(false);
  Object& stone = ball("Stone", {10.3f, 0, 0}, 0.3f, true);
  Object& cart = world.create("Cart");
  cart.set_local_position({20, 0, 0});
  cart.add<Body>();
  Object& post = world.create("Post", &cart);
  post.add<Collider>().radius = 0.5f;
  Object& leaner = ball("Leaner", {20.6f, 0, 0}, 0.3f, true);
  leaner.get<Body>()->mass = 1e6f;  // the cart gives way, being the lighter
  run();
  EXPECT_FLOAT_EQ(stone.position().x, 10.3f);
  EXPECT_NEAR(cart.position().x, 19.8f, 1e-3);
  near_wall.set_active(false);
  far_wall.set_active(true);
  post.set_parent(nullptr, true);  // scenery now: the leaner goes out of it in full
  leaner.set_local_position({20.4f, 0, 0});
  run();
  EXPECT_GE(stone.position().x, 10.8f - 1e-3f);
  EXPECT_NEAR(post.position().x, 19.8f, 1e-3);
  EXPECT_GE(leaner.position().x, post.position().x + 0.8f - 1e-3f);
}

TEST_F(PhysicsTest, ShapeKeptBetweenQueriesFollowsEveryChangeOfItsObjectAndCollider) {
  // Each collider's world shape is kept until its object or the collider
  // changes; a shape that moves without turning or growing is only placed
  // again. A segment along x tells where the shape stands now.
  Object& block = wall("Block", {0, 0.5f, 0}, {4, 1, 1});
  Object& bead = ball("Bead", {0, 0.5f, 3}, 0.5f, false);
  Object& grand_holder = world.create("GrandHolder");
  Object& holder = world.create("Holder", &grand_holder);
  holder.set_local_position({5, 0, 0});
  Object& other_holder = world.create("OtherHolder");
  other_holder.set_local_position({10, 0, 0});
  auto entry_x = [&](float z) {
    LinecastHit hit;
    return world.physics().linecast({-20, 0.5f, z}, {20, 0.5f, z}, hit) ? hit.point.x : 99.0f;
  };
  struct Change {
    const char* what;
    std::function<void()> change;
    float block_x, bead_x;
  };
  const Change changes[] = {
      {"as made", [] {}, -2, -0.5f},
      {"moved",
       [&] {
         block.set_local_position({3, 0.5f, 0});
       },
       1, -0.5f},
      {"turned", [&] { block.set_local_rotation(Quat::yaw(90)); }, 2.5f, -0.5f},
      {"scaled",
       [&] {
         block.set_local_scale({1, 1, 3});
       },
       1.5f, -0.5f},
      {"resized",
       [&] {
         block.get<Collider>()->size = {4, 1, 2};
       },
       0, -0.5f},
      {"a round shape off its centre, turned and moved",
       [&] {
         bead.get<Collider>()->center = {1, 0, 0};
         bead.set_local_rotation(Quat::yaw(180));
         bead.set_local_position({0.25f, 0.5f, 3});
       },
       0, -1.25f},
      {"turned back",
       [&] {
         bead.set_local_rotation(Quat{});
         bead.set_local_position({0, 0.5f, 3});
       },
       0, 0.5f},
      {"grown", [&] { bead.get<Collider>()->radius = 1; }, 0, 0},
      {"given a parent", [&] { block.set_parent(&holder); }, 5, 0},
      {"carried by the parent",
       [&] {
         holder.set_local_position({-5, 0, 0});
       },
       -5, 0},
      {"moved under the parent",
       [&] {
         block.set_local_position({4, 0.5f, 0});
       },
       -4, 0},
      {"scaled under the parent",
       [&] {
         block.set_local_scale({1, 1, 1.5f});
       },
       -2.5f, 0},
      {"turned under the parent", [&] { block.set_local_rotation(Quat{}); }, -3, 0},
      {"handed to another parent", [&] { block.set_parent(&other_holder); }, 12, 0},
      {"free again", [&] { block.set_parent(nullptr); }, 2, 0},
      {"under the parent again", [&] { block.set_parent(&holder); }, -3, 0},
      {"carried by the parent's parent",
       [&] {
         grand_holder.set_local_position({-1, 0, 0});
       },
       -4, 0},
      {"placed in the world under both",
       [&] {
         block.set_position({1, 0.5f, 0});
       },
       -1, 0},
      {"turned in the world under both", [&] { block.set_rotation(Quat::yaw(90)); }, -0.5f, 0},
      // The parent's frame alone changes: the form follows its world
      // rotation and scale.
      {"at the parent's own place",
       [&] {
         block.set_local_position({0, 0.5f, 0});
       },
       -7.5f, 0},
      {"turned with the parent", [&] { holder.set_local_rotation(Quat::yaw(-90)); }, -8, 0},
      {"grown with the parent",
       [&] {
         holder.set_local_scale({2, 1, 1});
       },
       -10, 0},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_NEAR(entry_x(0), c.block_x, 1e-4);
    EXPECT_NEAR(entry_x(3), c.bead_x, 1e-4);
    // A step reads the same kept shapes.
    run();
    EXPECT_NEAR(entry_x(0), c.block_x, 1e-4);
  }
}

TEST_F(PhysicsTest, ColliderBelongsToTheBodyAboveItAfterAChangeOfParent) {
  Object& block = wall("Block", {2, 0, 0}, {1, 2, 1});
  Object& resting = world.create("Resting");
  resting.set_local_position({0, 0, 10});
  resting.add<Body>();
  Object& runner = world.create("Runner");
  runner.add<Body>().velocity = {3, 0, 0};
  Object& shell = world.create("Shell", &resting);
  shell.add<Collider>().radius = 0.25f;
  Recorder& block_events = rec(block);
  run();
  shell.set_parent(&runner);  // keeps its local place: now it rides the runner
  run(60);
  EXPECT_EQ(block_events.collisions, std::vector<std::string>{"Runner"});
  EXPECT_NEAR(runner.position().x, 1.5f - 0.25f, 1e-3);
  // A body added above a collider that had none takes it over.
  Object& loose = world.create("Loose");
  loose.set_local_position({2, 0, -5});
  Object& pebble = world.create("Pebble", &loose);
  pebble.add<Collider>().radius = 0.25f;
  run();
  loose.add<Body>().velocity = {0, 0, 3};
  run(120);
  EXPECT_NEAR(loose.position().z, -0.5f - 0.25f, 1e-3);
}

TEST_F(PhysicsTest, LinecastFindsTheNearestSolidAlongTheSegment) {
  Object& near_wall = wall("Near", {3, 0, 0}, {0.5f, 2, 2});
  wall("Far", {6, 0, 0}, {0.5f, 2, 2});
  ball("Zone", {1.5f, 0, 0}, 0.5f, false, true);  // triggers never block
  Object& pillar = capsule("Pillar", {0, 0, 4}, 0.5f, 2, false);
  Object& self = ball("Self", {0, 0, 0}, 0.5f, true);

  LinecastHit hit;
  ASSERT_TRUE(world.physics().linecast({0, 0, 0}, {10, 0, 0}, hit, &self));
  EXPECT_EQ(&hit.collider->object(), &near_wall);
  EXPECT_NEAR(hit.distance, 2.75f, 1e-4);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4);
  // Starting inside a collider does not count as hitting it.
  EXPECT_EQ(&world.physics().linecast({0, 0, 0}, {10, 0, 0})->object(), &near_wall);
  EXPECT_EQ(world.physics().linecast({0, 0, 0}, {2, 0, 0}), nullptr);
  EXPECT_EQ(&world.physics().linecast({0, 0, 8}, {0, 0, 0}, &self)->object(), &pillar);
  // Over the top of the pillar.
  EXPECT_EQ(world.physics().linecast({0, 2, 8}, {0, 2, 1}), nullptr);
}

TEST_F(PhysicsTest, TouchesAsksTheShapesAloneByTheRuleOfTheEnterEvents) {
  Object& pad = capsule("Pad", {0, 0, 0}, 0.9f, 2, false);
  Collider& volume = *pad.get<Collider>();
  volume.is_trigger = true;
  Collider& trooper = *ball("Trooper", {0, 0, 0}, 0.35f, true).get<Collider>();
  EXPECT_TRUE(trooper.touches(volume));
  EXPECT_TRUE(volume.touches(trooper));
  // Just inside the skin still touches; beyond it does not.
  trooper.object().set_local_position({1.255f, 0, 0});
  EXPECT_TRUE(trooper.touches(volume));
  trooper.object().set_local_position({1.3f, 0, 0});
  EXPECT_FALSE(trooper.touches(volume));
  // A switched-off volume still has its shape.
  trooper.object().set_local_position({0.2f, 0, 0});
  volume.enabled = false;
  EXPECT_TRUE(trooper.touches(volume));
  Collider& crate = *wall("Crate", {5, 0.5f, 0}, {1, 1, 1}).get<Collider>();
  EXPECT_FALSE(trooper.touches(crate));
  trooper.object().set_local_position({4.3f, 0, 0});
  EXPECT_TRUE(trooper.touches(crate));
}

TEST_F(PhysicsTest, EveryPairOfBodiesWhoseShapesTouchIsReportedAndNoOther) {
  // A crowd of standing kinematic bodies of every shape and size, long ones
  // across many others, among scenery: kinematic bodies are never pushed,
  // so the pairs reported in the first step are exactly the pairs whose
  // shapes touch, by the enter events' own rule.
  Random random(7);
  std::vector<Object*> all;
  std::vector<bool> has_body;
  for (int i = 0; i < 70; ++i) {
    const bool body = i % 7 != 0;
    Object& o = world.create("Thing" + std::to_string(i));
    o.set_local_position(
        {random.range(0.0f, 12.0f), random.range(0.0f, 2.0f), random.range(0.0f, 12.0f)});
    o.set_local_rotation(Quat::yaw(random.range(0.0f, 360.0f)));
    if (body) o.add<Body>().kinematic = true;
    auto& c = o.add<Collider>();
    switch (i % 3) {
      case 0:
        c.radius = random.range(0.1f, 1.0f);
        break;
      case 1:
        c.shape = Collider::Shape::capsule;
        c.radius = random.range(0.1f, 0.6f);
        c.height = random.range(1.0f, 3.0f);
        break;
      default:
        c.shape = Collider::Shape::box;
        c.size = {i % 10 == 2 ? 9.0f : random.range(0.2f, 2.0f), 1, random.range(0.2f, 2.0f)};
    }
    rec(o);
    all.push_back(&o);
    has_body.push_back(body);
  }
  run();
  for (std::size_t a = 0; a < all.size(); ++a) {
    std::vector<std::string> expected;
    for (std::size_t b = 0; b < all.size(); ++b)
      if (a != b && (has_body[a] || has_body[b]) &&
          all[a]->get<Collider>()->touches(*all[b]->get<Collider>()))
        expected.push_back(all[b]->name);
    std::vector<std::string> reported = all[a]->get<Recorder>()->collisions;
    std::sort(expected.begin(), expected.end());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, expected) << all[a]->name;
  }
}

TEST_F(PhysicsTest, ABodyWhoseBoundsAreNotNumbersMeetsNothingAndStopsNoOne) {
  Object& lost = ball("Lost", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, 0.5f, true);
  lost.get<Body>()->kinematic = true;
  Object& left = ball("Left", {0, 0, 0}, 0.5f, true);
  Object& right = ball("Right", {0.8f, 0, 0}, 0.5f, true);
  Recorder& lost_events = rec(lost);
  Recorder& left_events = rec(left);
  run();
  EXPECT_TRUE(lost_events.collisions.empty());
  EXPECT_EQ(left_events.collisions, std::vector<std::string>{"Right"});
  EXPECT_GE(right.position().x - left.position().x, 1 - 1e-3f) << "still pushed apart";
}

}  // namespace
}  // namespace vx
