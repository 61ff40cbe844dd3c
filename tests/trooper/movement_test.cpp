// How the trooper reads keys and thumbsticks and moves, turns and walks, in
// the far and the close view.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log.hpp"
#include "state/battle_status.hpp"
#include "tests/trooper/trooper_rig.hpp"

namespace vx {
namespace {

using test::kStep;
using test::TrooperRig;

float heading_of(const Object& o) { return o.euler_angles().y; }

// Headings wrap at 360, so a plain difference would be wrong near 0: 350 and 10 differ by 340,
// which this turns into 20.
float angle_gap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

class MovementTest : public ::testing::Test {
 protected:
  // The fixture builds `rig` before `SetUp` runs, and the rig's constructor calls
  // `reset_the_variables()`, so the view is chosen here, afterwards. A test that builds a rig of
  // its own runs the reset again.
  void SetUp() override { TheVariables::livecamera = 1; }
  void hold(std::initializer_list<Key> keys) {
    for (Key k : keys) rig.world.input().set_key(k, true);
  }
  TrooperRig rig;
};

TEST_F(MovementTest, FarViewKeysGiveTheEightHeadingsAndOneSpeed) {
  struct Case {
    std::initializer_list<Key> keys;
    float heading;
    Vec3 direction;  // of the step, before normalising
  };
  // The headings are measured from +z towards +x, so left at +x is 90 and up at -z is 180. D, S
  // and A take the place of the arrow keys in the last two rows.
  const Case cases[] = {
      {{Key::Left}, 90, {1, 0, 0}},
      {{Key::Right}, 270, {-1, 0, 0}},
      {{Key::Down}, 0, {0, 0, 1}},
      {{Key::Up}, 180, {0, 0, -1}},
      {{Key::Up, Key::Right}, 225, {-1, 0, -1}},
      {{Key::Up, Key::Left}, 135, {1, 0, -1}},
      {{Key::Down, Key::D}, 315, {-1, 0, 1}},
      {{Key::S, Key::A}, 45, {1, 0, 1}},
  };
  const float step = 4 * 1.17f * kStep;
  for (const Case& c : cases) {
    TrooperRig r;
    TheVariables::livecamera = 1;
    r.make_trooper();
    for (Key k : c.keys) r.world.input().set_key(k, true);
    Vec3 before = r.trooper->position();
    r.frame(30);
    Vec3 moved = r.trooper->position() - before;
    // Speed 4 times 1.17 over 60 is 0.078 a frame, or 2.34 in 30 frames. Normalising holds a
    // diagonal to that length, about 1.65 on each axis, instead of 1.41 times as far.
    Vec3 expected = c.direction.normalized() * (30 * step);
    EXPECT_NEAR(moved.x, expected.x, 1e-3f) << c.heading;
    EXPECT_NEAR(moved.z, expected.z, 1e-3f) << c.heading;
    EXPECT_NEAR(moved.length(), 30 * step, 1e-3f) << c.heading;
    EXPECT_LT(angle_gap(heading_of(*r.trooper), c.heading), 0.01f) << c.heading;
    EXPECT_EQ(r.control->controltype, 2);
    EXPECT_TRUE(r.anim->get_bool("IsWalking"));
  }
}

TEST_F(MovementTest, FarViewTouchMovesAtFullSpeedWhateverTheMagnitude) {
  rig.make_trooper();
  for (float magnitude : {0.05f, 0.5f, 1.0f}) {
    rig.stick("LeftThumbStick")->hold({magnitude, 0});  // pushed right
    // The trooper walks on from one magnitude to the next, so the start is read again. Ten frames
    // cover 0.78 toward -x even at magnitude 0.05.
    Vec3 before = rig.trooper->position();
    rig.frame(10);
    Vec3 moved = rig.trooper->position() - before;
    EXPECT_NEAR(moved.x, -10 * 4 * 1.17f * kStep, 1e-4f) << magnitude;
    EXPECT_NEAR(moved.z, 0, 1e-5f);
    EXPECT_EQ(rig.control->controltype, 1);
    // The stick's heading is taken at once: atan2(-0, -1) gives 270 here.
    EXPECT_NEAR(rig.control->anglemove, 90 + 180 * 3.14159265f / 3.1416f, 1e-3f);
  }
}

TEST_F(MovementTest, TouchWinsOverKeys) {
  rig.make_trooper();
  hold({Key::Left});
  rig.stick("LeftThumbStick")->hold({0, 1});  // pushed up: walks toward -z
  Vec3 before = rig.trooper->position();
  rig.frame(5);
  Vec3 moved = rig.trooper->position() - before;
  EXPECT_NEAR(moved.x, 0, 1e-5f);
  EXPECT_LT(moved.z, 0);
  EXPECT_EQ(rig.control->controltype, 1);
}

TEST_F(MovementTest, OnlyTheShootingStickHeldLeavesTheTrooperInPlace) {
  for (int view : {1, 2}) {
    TrooperRig r;
    TheVariables::livecamera = view;
    r.make_trooper({10, 0.1f, 10}, 30);
    Vec3 before = r.trooper->position();
    r.stick("RightThumbStick")->hold({1, 0});
    r.frame(5);
    EXPECT_EQ(r.control->controltype, 1);
    // The released movement stick still yields an angle, 90 + 180 * pi / 3.1416, but with no
    // movement it is not applied: the trooper keeps heading 30.
    EXPECT_NEAR(r.control->anglemove, 269.9996f, 1e-3f) << view;
    EXPECT_NEAR(distance(r.trooper->position(), before), 0, 1e-5f) << view;
    EXPECT_LT(angle_gap(heading_of(*r.trooper), 30), 0.01f) << view;
    EXPECT_TRUE(r.anim->get_bool("IsWalking"));
    // A purely vertical shooting stick has no horizontal part: not walking.
    r.stick("RightThumbStick")->hold({0, 1});
    r.frame();
    EXPECT_FALSE(r.anim->get_bool("IsWalking")) << view;
    EXPECT_EQ(r.control->playerstatus, 1);
  }
}

// The expected angles fit 90 - atan2(v, h) * 180 / 3.1416. For Down, h is 0 and v is 1, which
// gives 90 - 90 * 0.9999977, just above 0. For a released stick atan2(-0, -0) is -pi, and that
// makes 269.9996.
TEST_F(MovementTest, InputAnglesUseTheirOwnArgumentOrderAndDivisor) {
  // atan2(v, h) with h and v the negated inputs, over 3.1416 instead of pi.
  const float half_turn_ratio = 3.14159265f / 3.1416f;
  struct Case {
    std::initializer_list<Key> keys;
    Vec2 move_stick, shoot_stick;  // zero: released
    float anglemove, angleshoot;
    bool close_view_too;  // the close view's key turning takes the heading instead
  };
  const Case cases[] = {
      // Keys: the shooting inputs are zeros, atan2(0, 0) = 0.
      {{Key::Left}, {}, {}, 90, 90, false},
      {{Key::Down}, {}, {}, 90 - 90 * half_turn_ratio, 90, false},
      // Sticks: a released stick gives negative zeros.
      {{}, {}, {1, 0}, 90 + 180 * half_turn_ratio, 90 + 180 * half_turn_ratio, true},
      {{}, {}, {0, 1}, 90 + 180 * half_turn_ratio, 90 + 90 * half_turn_ratio, true},
  };
  for (const Case& c : cases) {
    for (int view : {1, 2}) {
      if (view == 2 && !c.close_view_too) continue;
      TrooperRig r;
      TheVariables::livecamera = view;
      r.make_trooper();
      for (Key k : c.keys) r.world.input().set_key(k, true);
      if (c.move_stick.length() > 0) r.stick("LeftThumbStick")->hold(c.move_stick);
      if (c.shoot_stick.length() > 0) r.stick("RightThumbStick")->hold(c.shoot_stick);
      r.frame();
      // The divisor 3.1416 moves a half turn by 0.0004 degrees, and a tolerance of 0.00005 is
      // tight enough to tell it from a true pi.
      EXPECT_NEAR(r.control->anglemove, c.anglemove, 5e-5f) << view << " " << c.anglemove;
      EXPECT_NEAR(r.control->angleshoot, c.angleshoot, 5e-5f) << view << " " << c.angleshoot;
    }
  }
}

TEST_F(MovementTest, TheShootingSideChoosesTheTroopersSticks) {
  for (const char* side : {"R", "L", "x"}) {
    TrooperRig r;
    // This must follow the constructor, which resets the variables, and come before
    // `make_trooper`, where the trooper gets its sticks. "L" and the unknown "x" give the same
    // swapped pair, so "R" is the special value.
    TheVariables::shotside = side;
    TheVariables::livecamera = 1;
    r.make_trooper();
    bool right = std::string(side) == "R";
    Thumbstick* move = r.stick(right ? "LeftThumbStick" : "RightThumbStick");
    Thumbstick* shoot = r.stick(right ? "RightThumbStick" : "LeftThumbStick");
    EXPECT_EQ(r.control->MoveThumbStick.get(), move) << side;
    EXPECT_EQ(r.control->ShootThumbStick.get(), shoot) << side;
    // The movement stick pushed right walks toward -x; the shooting stick
    // held alone leaves the trooper in place.
    Vec3 before = r.trooper->position();
    shoot->hold({1, 0});
    r.frame(3);
    EXPECT_NEAR(distance(r.trooper->position(), before), 0, 1e-5f) << side;
    shoot->release();
    move->hold({1, 0});
    r.frame(3);
    EXPECT_LT(r.trooper->position().x, before.x) << side;
  }
}

TEST_F(MovementTest, NoInputStandsStillButStillStepsTheBody) {
  rig.make_trooper();
  Vec3 before = rig.trooper->position();
  rig.frame(3);
  EXPECT_EQ(rig.control->controltype, 0);
  EXPECT_FALSE(rig.anim->get_bool("IsWalking"));
  EXPECT_EQ(rig.control->playerstatus, 1);
  EXPECT_EQ(rig.trooper->position(), before);
  EXPECT_EQ(rig.control->movement, Vec3{});
}

TEST_F(MovementTest, FarViewBackwardWalkWhenShootingAwayFromTheMovement) {
  rig.make_trooper();
  rig.stick("LeftThumbStick")->hold({0, 1});
  rig.stick("RightThumbStick")->hold({0, -1});
  rig.frame();
  EXPECT_TRUE(rig.control->iswalkingback);
  EXPECT_TRUE(rig.anim->get_bool("IsWalkBack"));
  // Now the shooting stick points about 11 degrees off the movement, nearly the same way, so the
  // trooper walks forward.
  rig.stick("RightThumbStick")->hold({0.2f, 1});
  rig.frame();
  EXPECT_FALSE(rig.control->iswalkingback);
}

TEST_F(MovementTest, CloseViewThresholdDeadZoneAndForwardSpeed) {
  TheVariables::livecamera = 2;
  rig.make_trooper({20, 0.1f, 20}, 0);
  Thumbstick* move = rig.stick("LeftThumbStick");

  // At or under the threshold the stick never turns the trooper.
  move->hold({0.15f, 0});
  rig.frame(10);
  EXPECT_LT(angle_gap(heading_of(*rig.trooper), 0), 1e-3f);

  // Above it, a horizontal part inside the dead zone does not turn either.
  move->hold({0.18f * 0.5f, 0.98f * 0.5f});
  rig.frame(10);
  EXPECT_LT(angle_gap(heading_of(*rig.trooper), 0), 1e-3f);

  // Pushed right with magnitude 0.5: the heading grows.
  move->hold({0.5f, 0});
  rig.frame();
  // One frame at 90 degrees a second is 1.5 degrees; times 0.5 and 1.6 that makes 1.2.
  EXPECT_NEAR(heading_of(*rig.trooper), kStep * 90 * 0.5f * 1.0f * 1.6f, 1e-3f);

  // Forward speed grows with the magnitude.
  TrooperRig slow;
  TheVariables::livecamera = 2;
  slow.make_trooper({20, 0.1f, 20}, 0);
  slow.stick("LeftThumbStick")->hold({0, 0.5f});
  slow.frame(10);
  TrooperRig fast;
  fast.make_trooper({20, 0.1f, 20}, 0);
  fast.stick("LeftThumbStick")->hold({0, 1});
  fast.frame(10);
  float slow_way = slow.trooper->position().z - 20;
  float fast_way = fast.trooper->position().z - 20;
  // At heading 0 forward is +z, and up on the stick walks that way here, unlike in the far view.
  // Ten frames at speed 4 cover 0.667, without the far view's 1.17, and half the push covers
  // 0.333.
  EXPECT_NEAR(fast_way, 10 * 4 * kStep, 1e-4f);
  EXPECT_NEAR(slow_way, fast_way / 2, 1e-4f);
}

TEST_F(MovementTest, CloseViewDeadZoneBoundsBelongToTheTurn) {
  // The turn's sign comes from h, its size from the stick's own x.
  TheVariables::livecamera = 2;
  struct Case {
    float h;
    float turn;  // heading change, degrees
  };
  const float full = kStep * 90 * 1.0f * (0.6f * 1.6f);
  const Case cases[] = {{0.2f, -full}, {0.19f, 0}, {-0.19f, 0}, {-0.2f, full}};
  for (const Case& c : cases) {
    TrooperRig r;
    TheVariables::livecamera = 2;
    r.make_trooper({20, 0.1f, 20}, 100);
    r.stick("LeftThumbStick")->hold({0.6f, 0.8f});
    // `Turning` is called directly so that h can differ from the held stick. With x at 0.6 a turn
    // is 1.5 * 0.96 = 1.44 degrees: h at 0.2 turns from 100 to 98.56, h at -0.2 to 101.44, and
    // 0.19 either way changes nothing.
    r.control->Turning(c.h, -0.8f, 0, 0);
    EXPECT_NEAR(heading_of(*r.trooper), 100 + c.turn, 1e-3f) << c.h;
    // This is the heading from before the turn: 100 even where the trooper now stands at 98.56.
    EXPECT_NEAR(r.control->anglemove, 100, 1e-3f) << c.h;  // taken also in the dead zone
  }
}

TEST_F(MovementTest, CloseViewKeysTurnAtTheirRateAndWalkBack) {
  TheVariables::livecamera = 2;
  rig.make_trooper({20, 0.1f, 20}, 90);
  hold({Key::Right});
  rig.frame(10);
  EXPECT_NEAR(heading_of(*rig.trooper), 90 + 10 * kStep * 90, 1e-2f);
  rig.world.input().set_key(Key::Right, false);
  hold({Key::Down});
  Vec3 before = rig.trooper->position();
  rig.frame();
  EXPECT_TRUE(rig.control->iswalkingback);
  EXPECT_LT(dot(rig.trooper->position() - before, rig.trooper->forward()), 0);
}

TEST_F(MovementTest, NothingMovesUnlessPlayingOrWhileReloading) {
  rig.make_trooper();
  // Walking first leaves `IsWalking` true, so the checks below can tell a kept value from a
  // freshly cleared one.
  hold({Key::Left});
  rig.frame();
  ASSERT_TRUE(rig.anim->get_bool("IsWalking"));
  rig.world.input().set_key(Key::Left, false);
  for (const char* status : {battle_status::kPaused, battle_status::kGameOver,
                             battle_status::kNotStarted, battle_status::kPlayerDead}) {
    TheVariables::status = status;
    Vec3 before = rig.trooper->position();
    float heading = heading_of(*rig.trooper);
    // Up would turn the trooper from heading 90 toward 180, so one that reacted in these statuses
    // would change both position and heading.
    hold({Key::Up});
    rig.frame(5);
    EXPECT_EQ(rig.trooper->position(), before) << status;
    EXPECT_EQ(heading_of(*rig.trooper), heading) << status;
    EXPECT_TRUE(rig.anim->get_bool("IsWalking")) << status;  // keeps its last value
    rig.world.input().set_key(Key::Up, false);
  }
  TheVariables::status = battle_status::kPlaying;
  rig.frame();  // stands: not walking, so the reload may start
  rig.control->LoadGun();
  ASSERT_EQ(rig.control->playerstatus, 3);
  hold({Key::Up});
  Vec3 before = rig.trooper->position();
  rig.frame(30);
  EXPECT_EQ(rig.trooper->position(), before);
  // Together with the 30 frames before, this makes 62 frames, 1.03 s, so movement has resumed.
  rig.frame(32);  // the reload ends one second after it began
  EXPECT_NE(rig.trooper->position(), before);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(MissingControlsTest, ATrooperWithoutItsSticksRunsOnKeysAndFire1) {
  struct Case {
    std::vector<std::string> sticks;
    bool overlay;
  };
  const Case cases[] = {{{"LeftThumbStick"}, true}, {{}, true}, {{}, false}};
  for (const Case& c : cases) {
    int warnings = 0;
    auto previous = log::set_sink([&](LogLevel level, std::string_view) {
      if (level == LogLevel::warning) ++warnings;
    });
    test::TrooperRig rig(c.sticks);
    // The overlay goes before the trooper is made, so the trooper's lookup finds none.
    if (!c.overlay) rig.world.destroy(*rig.overlay_object);
    TheVariables::livecamera = 1;
    rig.make_trooper();
    EXPECT_EQ(rig.control->ShootThumbStick.get(), nullptr);
    rig.world.input().set_key(Key::Left, true);
    rig.world.input().set_fire_source(true);
    Vec3 before = rig.trooper->position();
    rig.frame(10);
    EXPECT_GT(rig.trooper->position().x, before.x);
    EXPECT_EQ(rig.active_shots(), 1);
    // With the overlay there but no sticks, each of the two missing sticks brings a warning;
    // without the overlay a single warning stands for both.
    EXPECT_EQ(warnings, c.sticks.empty() && c.overlay ? 2 : 1) << c.sticks.size() << c.overlay;
    // The sink holds a reference to `warnings`, which dies with this pass of the loop, so the
    // earlier sink goes back first.
    log::set_sink(previous);
  }
}

}  // namespace
}  // namespace vx
