// Drovak behaviour: the rules inside and outside the zone rectangle, the
// halt and the volley, the fall, the lost battle and a replaced trooper.
#include "enemies/enemy_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/destroy_by_contact3.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "state/battle_status.hpp"
#include "state/trooper_status.hpp"
#include "tests/enemies/battle_fixture.hpp"

namespace vx::testing {
namespace {

// The Drovak of these tests stands at (10, 0, 10) facing +z and guards
// (0, 20) x (0, 20). The trooper is a plain object tagged "Player".
const Vec3 kDrovakAt{10, 0, 10};

// Runs a Drovak's controller in a simulated world, one frame at a time, and checks what its rules
// decide. A test places the trooper, sets the action, nextfire or the shared TheVariables state,
// and then steps; the rules run inside step(), so all of that has to be in place first. Results
// are read from the controller's action and pending calls, from the agent and animator it steers,
// and from the bullets that become active. Timed behaviour is bracketed by running the clock to
// just before and just after the expected moment.
class EnemyControllerTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    Object& t = world.create("Trooper");
    t.tag = "Player";
    t.set_position({30, 0, 30});  // outside, far away
    // Ids are kept instead of pointers, and the accessors below look the object up on each call.
    // They dereference the result, so the_trooper() must not be used once that object has been
    // removed.
    trooper_id = t.id();
    DrovakDesign design = grunt();
    // Overwrites the design's own rectangle, so the positions used in the tests can be judged
    // against known bounds of 0 and 20.
    design.minX = design.minZ = 0;
    design.maxX = design.maxZ = 20;
    Object& d = drovak(kDrovakAt, design);
    drovak_id = d.id();
    // A raw pointer into the Drovak. It stays usable because no test here destroys this particular
    // Drovak, only additional ones.
    mind = d.get<EnemyController>();
    step();
  }

  Object& the_trooper() const { return *world.get(trooper_id); }
  Object& the_drovak() const { return *world.get(drovak_id); }
  NavAgent& agent() const { return *the_drovak().get<NavAgent>(); }
  Animator& anim() const { return *the_drovak().get<Animator>(); }

  // Puts the Drovak into an action state as the rules would have left it.
  void set_action(int action) {
    // Action, agent and animator are set together because the rule table checks all three after
    // one frame. kShooting here only marks the action: no shot is scheduled and IsShooting is left
    // alone, so rows that begin in it expect no new volley.
    mind->enemyaction = action;
    agent().is_stopped = action != EnemyController::kWalking;
    anim().set_bool("IsWalking", action == EnemyController::kWalking);
  }
  // The trooper `d` away from the Drovak along +x, or at a given point.
  void trooper_at_distance(float d) { the_trooper().set_position(kDrovakAt + Vec3{d, 0, 0}); }
  // A Drovak outside its rectangle: moved next to a trooper standing in
  // another quadrant.
  void both_outside(float d) {
    // x = 25 lies past maxX = 20 while z = 10 is within bounds, so x alone puts the trooper
    // outside. With d = 5 it stands at (30, 0, 10).
    the_drovak().set_position({25, 0, 10});
    the_trooper().set_position({25 + d, 0, 10});
  }
  // The sine of the angle turned from +z towards +x when the heading is level. It is 0 for the
  // starting rotation and grows as the Drovak turns to a trooper placed along +x.
  float turned() const { return the_drovak().forward().x; }

  ObjectId trooper_id{}, drovak_id{};
  EnemyController* mind = nullptr;
};

// One row of the rule table: the situation before a single frame, then what that frame must leave
// behind. When neither volley nor nextfire_cleared is set, nextfire must come out unchanged.
struct RuleCase {
  const char* name;
  bool inside;
  float distance;  // near, mid or far below, else absolute
  int trooperstatus;
  int action_before;
  bool due;  // the time since start is past nextfire
  int action_after;
  bool walking;  // agent running
  bool volley;   // a volley started
  bool turns;
  bool nextfire_cleared;
};

// The rows share one world and one Drovak, so the loop sets position, rotation, action, status,
// nextfire and pending calls anew for each row. State added to the rules needs a reset there too,
// or a row would depend on the one before it.
TEST_F(EnemyControllerTest, RulesInsideAndOutsideTheZoneRectangle) {
  using E = EnemyController;
  // Distances: "near" is half the stopping distance, "mid" between it and
  // 1.8, "far" beyond 1.8.
  const float near = -0.5f, mid = -1.5f, far = 5;
  // Inside, only statuses 3 and 4 halt the Drovak, and it fires within stopdist. Outside, statuses
  // 2 to 5 halt it even when it already stands, and the firing limit is 1.8, so "mid" starts a
  // volley there although it is beyond stopdist. Turning still needs "near" in both groups.
  const RuleCase cases[] = {
      // Inside.
      {"cloaked halts", true, far, 3, E::kWalking, true, E::kStanding, false, false, false, true},
      {"uncloak request halts", true, far, 4, E::kWalking, true, E::kStanding, false, false, false,
       true},
      {"cloak request hunts", true, far, 2, E::kStanding, true, E::kWalking, true, false, false,
       false},
      {"uncloaking hunts", true, far, 5, E::kStanding, true, E::kWalking, true, false, false,
       false},
      {"shielded hunts", true, far, 6, E::kStanding, true, E::kWalking, true, false, false, false},
      {"far: walks", true, far, 1, E::kStanding, false, E::kWalking, true, false, false, false},
      {"far while shooting: keeps shooting", true, far, 1, E::kShooting, true, E::kShooting, false,
       false, false, false},
      {"near, due: volley", true, near, 1, E::kStanding, true, E::kShooting, false, true, false,
       false},
      {"near, waiting: turns", true, near, 1, E::kStanding, false, E::kStanding, false, false, true,
       false},
      {"near while walking: halts", true, near, 1, E::kWalking, true, E::kStanding, false, false,
       false, true},
      {"near while shooting: turns", true, near, 1, E::kShooting, true, E::kShooting, false, false,
       true, false},
      // Outside.
      {"out: cloak request halts", false, near, 2, E::kStanding, true, E::kStanding, false, false,
       false, true},
      {"out: cloaked halts", false, near, 3, E::kStanding, true, E::kStanding, false, false, false,
       true},
      {"out: uncloak request halts", false, near, 4, E::kStanding, true, E::kStanding, false, false,
       false, true},
      {"out: uncloaking halts", false, near, 5, E::kStanding, true, E::kStanding, false, false,
       false, true},
      {"out: walking halts", false, far, 1, E::kWalking, false, E::kStanding, false, false, false,
       true},
      {"out: shielded walking halts", false, far, 6, E::kWalking, false, E::kStanding, false, false,
       false, true},
      {"out: mid, due: volley", false, mid, 1, E::kStanding, true, E::kShooting, false, true, false,
       false},
      {"out: far, due: nothing", false, 1.9f, 1, E::kStanding, true, E::kStanding, false, false,
       false, false},
      {"out: near, waiting: turns", false, near, 1, E::kStanding, false, E::kStanding, false, false,
       true, false},
      {"out: mid, waiting: stands", false, mid, 1, E::kStanding, false, E::kStanding, false, false,
       false, false},
      {"out: near while shooting: no turn", false, near, 1, E::kShooting, true, E::kShooting, false,
       false, false, false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    the_drovak().set_position(kDrovakAt);
    // An earlier row may have turned the Drovak, and turned() is only meaningful when measured
    // from the unrotated pose.
    the_drovak().set_rotation(Quat{});
    float d = c.distance;
    // The negative values are markers, not distances, and are compared exactly because the rows
    // copy the same constants. With stopdist = 1.0, near becomes 0.5 and mid becomes (1.0 + 1.8) /
    // 2 = 1.4.
    if (d == near) d = mind->stopdist * 0.5f;
    if (d == mid) d = (mind->stopdist + 1.8f) / 2;
    if (c.inside) {
      trooper_at_distance(d);
    } else {
      both_outside(d);
    }
    TheVariables::trooperstatus = c.trooperstatus;
    set_action(c.action_before);
    const float now = static_cast<float>(world.time().time);
    // The clock moves on by a frame before the rules compare it, so both values keep a wide
    // margin: one second past, or a hundred seconds ahead.
    mind->nextfire = c.due ? now - 1 : now + 100;
    const float nextfire_before = mind->nextfire;
    // A preceding volley row leaves calls pending. Without this, is_invoking would report the old
    // volley, and its end could change the action in a later row.
    mind->cancel_invoke();
    step();
    EXPECT_EQ(mind->enemyaction, c.action_after);
    EXPECT_EQ(!agent().is_stopped, c.walking);
    EXPECT_EQ(anim().get_bool("IsWalking"), c.walking);
    // A started volley shows as a pending call, because its first bullet leaves only 0.2 s later.
    EXPECT_EQ(mind->is_invoking("firingbullets"), c.volley);
    // A walking Drovak is turned by its agent; the turning rule is for the rest.
    if (!c.walking) {
      // One frame of turning covers about 15 of the 90 degrees, which gives roughly 0.26, far
      // above the threshold that absorbs rounding.
      EXPECT_EQ(turned() > 1e-4f, c.turns);
    }
    // A new volley gives nextfire a fresh value, so neither check below fits that case; the
    // arrival test checks the value itself.
    if (c.nextfire_cleared) {
      EXPECT_EQ(mind->nextfire, 0);
    } else if (!c.volley) {
      EXPECT_EQ(mind->nextfire, nextfire_before);
    }
    if (c.walking) {
      EXPECT_EQ(agent().destination(), the_trooper().position());
    }
  }
}

// The trooper counts as inside only when strictly between the bounds on both axes. Each case moves
// one coordinate to an edge or 0.01 within it and keeps the other at 10, so a failure points at a
// single comparison.
TEST_F(EnemyControllerTest, ZoneBoundsAreStrict) {
  struct Case {
    Vec3 at;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0, 10}, false}, {{0.01f, 0, 10}, true}, {{20, 0, 10}, false}, {{19.99f, 0, 10}, true},
      {{10, 0, 0}, false}, {{10, 0, 0.01f}, true}, {{10, 0, 20}, false}, {{10, 0, 19.99f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.z));
    // The cases in which the Drovak walks may have moved it, so it goes back to the centre, where
    // each of these trooper positions is about 10 away and well beyond stopdist.
    the_drovak().set_position(kDrovakAt);
    set_action(EnemyController::kStanding);
    the_trooper().set_position(c.at);
    step();
    // A trooper inside and farther than stopdist is walked after; one
    // outside is not.
    EXPECT_EQ(mind->enemyaction == EnemyController::kWalking, c.inside);
  }
}

// Walking needs a distance greater than stopdist and firing one smaller than it. At equality
// neither applies, even though the wait is already over.
TEST_F(EnemyControllerTest, ExactlyAtStopDistanceNothingHappens) {
  trooper_at_distance(mind->stopdist);
  // Exactly: the distance the rules compute is the same float.
  const float d = (the_trooper().position() - the_drovak().position()).length();
  // Adding stopdist to x = 10 and subtracting 10 again can round, so stopdist is replaced by the
  // measured distance instead of trusting the placement.
  mind->stopdist = d;
  set_action(EnemyController::kStanding);
  mind->nextfire = 0;
  step();
  EXPECT_EQ(mind->enemyaction, EnemyController::kStanding);
  EXPECT_FALSE(mind->is_invoking("firingbullets"));
}

TEST_F(EnemyControllerTest, WaitEndingExactlyNowNeitherFiresNorTurns) {
  // Inside, within stopdist, standing: the time since start equal to
  // nextfire is neither past it nor before it.
  trooper_at_distance(mind->stopdist * 0.5f);
  set_action(EnemyController::kStanding);
  the_drovak().set_rotation(Quat{});
  // The step adds kFrame before the rules read the clock, so the same sum is formed here and
  // converted to float in the same way. Without kFrame the wait would already be over and a volley
  // would start.
  mind->nextfire = static_cast<float>(world.time().time + kFrame);
  step();
  EXPECT_EQ(mind->enemyaction, EnemyController::kStanding);
  EXPECT_FALSE(mind->is_invoking("firingbullets"));
  EXPECT_LT(std::fabs(turned()), 1e-6f);
}

TEST_F(EnemyControllerTest, OutsideExactlyAtOnePointEightItHoldsFire) {
  // The trooper outside the rectangle, exactly 1.8 away.
  the_drovak().set_position({0, 0, 30});
  // With the Drovak at x = 0 the subtraction returns 1.8f without rounding; at x = 10 it might
  // not. z = 30 is past maxZ, so the outside rules apply.
  the_trooper().set_position({1.8f, 0, 30});
  ASSERT_EQ((the_trooper().position() - the_drovak().position()).length(), 1.8f);
  set_action(EnemyController::kStanding);
  mind->nextfire = 0;
  step();
  EXPECT_EQ(mind->enemyaction, EnemyController::kStanding);
  // A hair closer and it fires.
  the_trooper().set_position({1.79f, 0, 30});
  step();
  EXPECT_EQ(mind->enemyaction, EnemyController::kShooting);
}

// The first wait counts from the moment the Drovak is made, not from the start of the world, which
// is why both time limits are built on the recorded creation time.
TEST_F(EnemyControllerTest, FirstVolleyWaitsItsFireRateFromCreation) {
  hold(the_drovak());
  Object& fresh = drovak({5, 0, 5});
  const double made = world.time().time;
  auto& c = *fresh.get<EnemyController>();
  the_trooper().set_position({5, 0, 5 + c.stopdist * 0.5f});
  // Standing, within reach, and holding fire in every frame until then.
  bool fired = false;
  // Stops 0.02 s short of the due time, a little more than one frame, so rounding of the clock
  // cannot let the volley fall inside the loop.
  while (world.time().time < made + c.firerate - 0.02) {
    step();
    fired = fired || c.enemyaction != EnemyController::kStanding;
  }
  EXPECT_FALSE(fired);
  run_until(made + c.firerate + 0.02);
  EXPECT_EQ(c.enemyaction, EnemyController::kShooting);
}

TEST_F(EnemyControllerTest, StoppingDistanceIsDrawnForEachDrovakBetweenPointSevenAndOnePointTwo) {
  // Both start outside the permitted range, so the first draw replaces them.
  float lowest = 2, highest = 0;
  for (int i = 0; i < 200; ++i) {
    Object& d = drovak({5, 0, 5});
    const float stop = d.get<EnemyController>()->stopdist;
    EXPECT_GE(stop, 0.7f);
    EXPECT_LE(stop, 1.2f);
    lowest = std::min(lowest, stop);
    highest = std::max(highest, stop);
    world.destroy(d);
  }
  step();
  // Checks that the draws spread over the range and do not merely stay within it. If they are
  // even, each has a one in ten chance of falling below 0.75, so 200 misses in a row are
  // practically impossible.
  EXPECT_LT(lowest, 0.75f);
  EXPECT_GT(highest, 1.15f);
}

TEST_F(EnemyControllerTest, TurnsTenTimesTheFrameTimeOfTheWayIncludingHeight) {
  // A quarter turn away: each frame covers a sixth (10 / 60) of what is left.
  trooper_at_distance(mind->stopdist * 0.5f);
  set_action(EnemyController::kStanding);
  the_drovak().set_rotation(Quat{});
  mind->nextfire = static_cast<float>(world.time().time) + 100;
  // Heading in degrees from +z towards +x, so the trooper's direction is 90.
  auto heading = [&] {
    const Vec3 f = the_drovak().forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  };
  step();
  EXPECT_NEAR(heading(), 90.0f / 6, 0.05f);
  step();
  // The second frame takes a sixth of the remaining 75 degrees, 12.5, and reaches 27.5. A turn at
  // constant speed would reach 30 and fail here.
  EXPECT_NEAR(heading(), 90.0f / 6 + (90.0f - 90.0f / 6) / 6, 0.05f);
  // A trooper standing higher is looked up at.
  const Vec3 aim{0.3f, 0.3f, 0};
  the_trooper().set_position(kDrovakAt + aim);
  // Each frame leaves five sixths of the angle, so after 120 frames practically nothing remains.
  // The trooper is about 0.42 away, below the smallest stopdist, and the wait of 100 s outlasts
  // these two seconds, so the turning rule applies throughout.
  step(120);
  const Vec3 f = the_drovak().forward();
  const Vec3 want = aim.normalized();
  EXPECT_NEAR(f.x, want.x, 1e-3f);
  EXPECT_NEAR(f.y, want.y, 1e-3f);
  EXPECT_NEAR(f.z, want.z, 1e-3f);
}

TEST_F(EnemyControllerTest, ShotTakesTheMuzzlePoseAndFliesAlongTheDrovak) {
  hold(the_drovak());
  the_drovak().set_rotation(Quat::yaw(90));
  Object& muzzle = *mind->gunPosition;
  // Turning the muzzle away from the body separates the two sources: the bullet's pose comes from
  // the muzzle, its velocity from the Drovak's heading. At 30 degrees off, a velocity along the
  // muzzle would give v.x of about 4.33 instead of 5.
  muzzle.set_local_rotation(Quat::yaw(30));
  mind->firingbullets();
  Object* shot = nullptr;
  for (const ObjectRef& r : bullets->MarineBulletObjects)
    if (r->active_self()) shot = r.get();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->position(), muzzle.position());
  EXPECT_NEAR(shot->forward().x, muzzle.forward().x, 1e-5f);
  EXPECT_NEAR(shot->forward().z, muzzle.forward().z, 1e-5f);
  const Vec3 v = shot->get<Body>()->velocity;
  EXPECT_NEAR(v.x, 5, 1e-4f);
  EXPECT_NEAR(v.z, 0, 1e-4f);
}

TEST_F(EnemyControllerTest, ArrivalHaltsAndTheVolleyStartsTheNextFrame) {
  trooper_at_distance(4);
  step();
  ASSERT_EQ(mind->enemyaction, EnemyController::kWalking);
  mind->nextfire = static_cast<float>(world.time().time) + 100;  // a long wait pending
  // Walk up to the trooper; the frame it comes within stopdist it halts.
  int frames = 0;
  // The limit of 600 frames makes a Drovak that never arrives fail at the assertion below instead
  // of looping forever.
  while (mind->enemyaction == EnemyController::kWalking && frames < 600) {
    step();
    ++frames;
  }
  ASSERT_EQ(mind->enemyaction, EnemyController::kStanding);
  // Halting discards the wait of 100 s set above; that is what lets the volley start one frame
  // later.
  EXPECT_EQ(mind->nextfire, 0);
  EXPECT_TRUE(agent().is_stopped);
  EXPECT_FALSE(anim().get_bool("IsWalking"));
  EXPECT_LT((the_trooper().position() - the_drovak().position()).length(), mind->stopdist);
  step();
  EXPECT_EQ(mind->enemyaction, EnemyController::kShooting);
  EXPECT_TRUE(anim().get_bool("IsShooting"));
  // The next wait is counted from the start of the volley, not from its last shot.
  EXPECT_FLOAT_EQ(mind->nextfire, static_cast<float>(world.time().time) + mind->firerate);
}

TEST_F(EnemyControllerTest, VolleyFiresAtPointTwoAndPointSevenAndEndsAtOne) {
  // Facing the trooper straight ahead, within stopdist.
  the_trooper().set_position(kDrovakAt + Vec3{0, 0, mind->stopdist * 0.9f});
  mind->nextfire = 0;
  AudioSource& audio = *the_drovak().get<AudioSource>();
  step();
  ASSERT_EQ(mind->enemyaction, EnemyController::kShooting);
  // Moving the trooper away keeps the bullets in flight for the count.
  the_trooper().set_position({10, 0, 19.5f});
  const double started = world.time().time;
  auto fired = [&] {
    int n = 0;
    for (const ObjectRef& r : bullets->MarineBulletObjects)
      if (r->active_self()) ++n;
    return n;
  };
  // Each pair of times encloses one event of the volley: shots at 0.2 and 0.7, the end at 1.0.
  run_until(started + 0.18);
  EXPECT_EQ(fired(), 0);
  run_until(started + 0.22);
  EXPECT_EQ(fired(), 1);
  EXPECT_EQ(audio.play_count(), 1u);
  // Relies on the first shot having taken the first entry of the pool.
  Object* shot = bullets->MarineBulletObjects.front().get();
  EXPECT_EQ(shot->get<DestroyByContact3>()->impact, 15);
  EXPECT_NEAR(shot->get<Body>()->velocity.z, 5, 1e-4f);
  run_until(started + 0.68);
  EXPECT_EQ(fired(), 1);
  run_until(started + 0.72);
  EXPECT_EQ(fired(), 2);
  EXPECT_EQ(audio.play_count(), 2u);
  // Back within reach, so that the frames after the volley keep it standing.
  the_trooper().set_position(kDrovakAt + Vec3{0, 0, mind->stopdist * 0.5f});
  run_until(started + 0.98);
  EXPECT_EQ(mind->enemyaction, EnemyController::kShooting);
  EXPECT_TRUE(anim().get_bool("IsShooting"));
  run_until(started + 1.02);
  EXPECT_EQ(mind->enemyaction, EnemyController::kStanding);
  EXPECT_FALSE(anim().get_bool("IsShooting"));
}

TEST_F(EnemyControllerTest, BulletDamageFollowsTheType) {
  for (const auto& [design, impact] : {std::pair{grunt(), 15}, std::pair{scout(), 10}}) {
    SCOPED_TRACE(design.name);
    Object& d = drovak({5, 0, 5}, design);
    auto& c = *d.get<EnemyController>();
    hold(d);
    step();
    c.firingbullets();
    Object* shot = nullptr;
    for (const ObjectRef& r : bullets->MarineBulletObjects)
      if (r->active_self()) shot = r.get();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->get<DestroyByContact3>()->impact, impact);
    const Object& muzzle = *c.gunPosition;
    EXPECT_EQ(shot->position(), muzzle.position());
    // Hands the bullet back, so that the search in the next case finds only the shot fired by its
    // own Drovak.
    shot->get<DestroyByContact3>()->resetbullet();
    world.destroy(d);
    step();
  }
}

TEST_F(EnemyControllerTest, NoBulletToHandOutSkipsTheShot) {
  // Both lines are needed: a filled pool could still supply a bullet, and one allowed to grow
  // could make one.
  bullets->willGrow = false;
  bullets->MarineBulletObjects.clear();
  AudioSource& audio = *the_drovak().get<AudioSource>();
  mind->firingbullets();
  // The sound belongs to a bullet that was really fired, so a skipped shot stays silent.
  EXPECT_EQ(audio.play_count(), 0u);
  the_trooper().set_position(kDrovakAt + Vec3{0, 0, mind->stopdist * 0.5f});
  mind->nextfire = 0;
  run_for(1.1);  // a whole volley with nothing to fire
  EXPECT_EQ(mind->enemyaction, EnemyController::kStanding);
}

TEST_F(EnemyControllerTest, CloakInsideHoldsFireUntilTheStatusLeavesThreeAndFour) {
  the_trooper().set_position(kDrovakAt + Vec3{0, 0, mind->stopdist * 0.5f});
  // The cloak halt clears this long wait to 0, so the volley starts in the first frame after the
  // status changes instead of 100 s later.
  mind->nextfire = static_cast<float>(world.time().time) + 100;
  TheVariables::trooperstatus = trooper_status::kCloaked;
  step(30);
  EXPECT_EQ(mind->enemyaction, EnemyController::kStanding);
  EXPECT_EQ(mind->nextfire, 0);
  TheVariables::trooperstatus = trooper_status::kUncloaking;
  step();
  EXPECT_EQ(mind->enemyaction, EnemyController::kShooting);
}

TEST_F(EnemyControllerTest, WhileAVolleyRunsTheAgentOnlyLearnsTheDestination) {
  trooper_at_distance(mind->stopdist * 0.5f);
  mind->nextfire = 0;
  step();
  ASSERT_EQ(mind->enemyaction, EnemyController::kShooting);
  // About 7 away, which would make a standing Drovak walk. During a volley it stays halted, yet
  // its destination keeps following the trooper.
  the_trooper().set_position({15, 0, 15});
  step();
  EXPECT_EQ(mind->enemyaction, EnemyController::kShooting);
  EXPECT_TRUE(agent().is_stopped);
  EXPECT_EQ(agent().destination(), the_trooper().position());
}

TEST_F(EnemyControllerTest, HaltDuringAVolleyStandsAtOnceButTheVolleyRunsToItsEnd) {
  trooper_at_distance(mind->stopdist * 0.5f);
  mind->nextfire = 0;
  step();
  ASSERT_EQ(mind->enemyaction, EnemyController::kShooting);
  const double started = world.time().time;
  TheVariables::trooperstatus = trooper_status::kCloaked;  // cloaked: halts in every frame
  step();
  EXPECT_EQ(mind->enemyaction, EnemyController::kStanding);
  // Action and animation part here: the halt changes enemyaction at once, while IsShooting stays
  // set until the scheduled end of the volley, after both shots have been fired.
  EXPECT_TRUE(anim().get_bool("IsShooting"));
  run_until(started + 0.98);
  EXPECT_TRUE(anim().get_bool("IsShooting"));
  EXPECT_EQ(the_drovak().get<AudioSource>()->play_count(), 2u);
  run_until(started + 1.02);
  EXPECT_FALSE(anim().get_bool("IsShooting"));
}

TEST_F(EnemyControllerTest, AtZeroHealthItStopsLosesItsColliderAndItsVolleyCompletes) {
  the_trooper().set_position(kDrovakAt + Vec3{0, 0, mind->stopdist * 0.5f});
  mind->nextfire = 0;
  step();
  ASSERT_EQ(mind->enemyaction, EnemyController::kShooting);
  // Health is written directly, without TakeDamage, so what follows is the controller's own
  // reaction to finding it at 0 in its next frame.
  the_drovak().get<EnemyHealth>()->currentHealth = 0;
  step();
  EXPECT_FALSE(mind->enabled);
  EXPECT_FALSE(agent().enabled);
  EXPECT_TRUE(agent().is_stopped);
  EXPECT_FALSE(the_drovak().get<Collider>()->enabled);
  // It ignores everything now: a trooper far inside is not walked after.
  the_trooper().set_position({18, 0, 18});
  run_for(1.0);
  // Disabling the controller does not cancel the calls it has scheduled, so both shots still leave
  // and the end of the volley still resets the action. The trooper's new place is also off the
  // bullets' path along x = 10.
  EXPECT_EQ(active_count(bullets->MarineBulletObjects), 2);
  EXPECT_EQ(mind->enemyaction, EnemyController::kStanding);  // doneshooting ran
  EXPECT_FALSE(anim().get_bool("IsWalking"));
  EXPECT_EQ(the_drovak().position(), kDrovakAt);
}

TEST_F(EnemyControllerTest,
       LostBattleCelebratesInsideAfterPointSevenFiveElsewhereAfterOnePointTwoFive) {
  // A second Drovak whose rectangle (quadrant 2) does not hold the trooper.
  Object& other = world.instantiate(drovak_template(drovak_designs(2)[0]), {30, 0, 10}, Quat{});
  step();
  the_trooper().set_position({15, 0, 15});
  TheVariables::status = battle_status::kGameOver;
  // A lost battle takes both values: the game is over and the trooper has fallen. With kGameOver
  // alone the Drovak does not celebrate, as the next test shows.
  TheVariables::trooperstatus = trooper_status::kFallen;
  step();
  const double seen = world.time().time;
  // Both Drovaks change their action in the same frame; only the delay before the "Won" trigger
  // depends on whether the trooper is in their rectangle.
  EXPECT_EQ(mind->enemyaction, EnemyController::kCelebrating);
  EXPECT_EQ(other.get<EnemyController>()->enemyaction, EnemyController::kCelebrating);
  Animator& far_anim = *other.get<Animator>();
  run_until(seen + 0.73);
  EXPECT_EQ(anim().trigger_count("Won"), 0);
  run_until(seen + 0.77);
  EXPECT_EQ(anim().trigger_count("Won"), 1);
  EXPECT_FALSE(agent().enabled);
  run_until(seen + 1.23);
  EXPECT_EQ(far_anim.trigger_count("Won"), 0);
  run_until(seen + 1.27);
  EXPECT_EQ(far_anim.trigger_count("Won"), 1);
  // Inert from then on, whatever happens.
  TheVariables::status = battle_status::kPlaying;
  TheVariables::trooperstatus = trooper_status::kReady;
  run_for(2.0);
  EXPECT_EQ(mind->enemyaction, EnemyController::kCelebrating);
  EXPECT_EQ(anim().trigger_count("Won"), 1);
}

TEST_F(EnemyControllerTest, WonBattleIsNotCelebrated) {
  the_trooper().set_position({15, 0, 15});
  TheVariables::status = battle_status::kGameOver;
  TheVariables::trooperstatus = trooper_status::kReady;
  step();
  EXPECT_NE(mind->enemyaction, EnemyController::kCelebrating);
}

TEST_F(EnemyControllerTest, ReplacedTrooperIsHuntedFromTheNextFrame) {
  Object& second = world.instantiate(drovak_template(scout()), {5, 0, 15}, Quat{});
  the_trooper().set_position({15, 0, 15});
  step();
  world.destroy(the_trooper());
  Object& fresh = world.create("Trooper2");
  // The replacement shares only this tag with the old trooper, not its name, so the tag is what
  // lets the Drovaks find it.
  fresh.tag = "Player";
  fresh.set_position({3, 0, 3});
  step();  // the old one is removed at the end of this frame
  step();
  for (Object* d : {&the_drovak(), &second}) {
    auto& c = *d->get<EnemyController>();
    // Compares addresses, to make sure the reference itself was renewed and not just the
    // destination.
    EXPECT_EQ(c.player.get(), &fresh);
    EXPECT_EQ(d->get<NavAgent>()->destination(), fresh.position());
  }
}

}  // namespace
}  // namespace vx::testing
