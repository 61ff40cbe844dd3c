// Drovak spawning: the trooper's quadrant, the quotas, the statuses that
// spawn, the self-repeating chain and the order of the two random draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/game_controller.hpp"
#include "platform/object.hpp"
#include "platform/random.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Seeds both the fixture's world and the separate generator in PointThenTemplateDrawnInThatOrder.
// The two must stay equal, because that test predicts the world's draws by replaying them.
constexpr std::uint64_t kSeed = 5;

// Templates that only say who they are: "Q<quadrant>T<type>".
Prefab marker(int q, int t) {
  // Quadrant and type must each be a single digit: spawned() recognises a copy by its
  // four-character name, and the border test reads the quadrant from the second character.
  return Prefab{"Q" + std::to_string(q) + "T" + std::to_string(t), [](Object&) {}, {}, {}};
}

// Gives each test a playing battle with a controller, its spawn points and templates, and a
// trooper to move about. Tests either call Spawn() directly, with world time standing still, or go
// through startinggame() and step the world so that the delayed calls fire.
class SpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counters and the status are static and outlive a test, so they are reset before the
    // controller is made and again in TearDown.
    reset_the_variables();
    TheVariables::status = battle_status::kPlaying;
    Object& o = world.create("GameController");
    controller = &o.add<GameController>();
    // Only the delayed calls run; the controller's own frame is not part of
    // these tests.
    controller->enabled = false;
    std::vector<Prefab>* templates[4] = {&controller->enemies1, &controller->enemies2,
                                         &controller->enemies3, &controller->enemies4};
    std::vector<ObjectRef>* points[4] = {&controller->spawnPoints1, &controller->spawnPoints2,
                                         &controller->spawnPoints3, &controller->spawnPoints4};
    for (int q = 1; q <= 4; ++q) {
      // Three points and two types per quadrant, so the two draws differ.
      for (int p = 0; p < 3; ++p) {
        // Point names such as "P10" have three characters and start with P, so spawned() does not
        // count them as copies.
        Object& point = world.create("P" + std::to_string(q) + std::to_string(p));
        // Each point has a position of its own, for example (21, 0, 2) for point 1 of quadrant 2,
        // so a copy's position tells which point was drawn.
        point.set_position({static_cast<float>(q * 10 + p), 0, static_cast<float>(q)});
        point.set_rotation(Quat::yaw(static_cast<float>(30 * p)));
        points[q - 1]->push_back(ObjectRef(point));
      }
      for (int t = 1; t <= 2; ++t) templates[q - 1]->push_back(marker(q, t));
    }
    Object& t = world.create("Trooper");
    t.tag = "Player";
    controller->trooper = ObjectRef(t);
  }
  void TearDown() override { reset_the_variables(); }

  void place_trooper(float x, float z) { controller->trooper->set_position({x, 0, z}); }
  // Names of the marker copies made so far, in order.
  std::vector<std::string> spawned() const {
    // Relies on world.objects() listing objects in creation order, so that the last name belongs
    // to the newest copy.
    std::vector<std::string> names;
    for (Object* o : world.objects())
      if (o->name.size() == 4 && o->name[0] == 'Q') names.push_back(o->name);
    return names;
  }
  void run_for(double seconds) {
    // The small tolerance absorbs the rounding of many added 1/60 steps, which could otherwise
    // cost one extra frame.
    const double until = world.time().time + seconds;
    while (world.time().time < until - 1e-9) world.step(kFrame);
  }

  World world{kSeed};
  GameController* controller = nullptr;
};

TEST_F(SpawnTest, EntersTheTrooperQuadrantBordersBelongingToTheLowerOne) {
  struct Case {
    float x, z;
    int quadrant;  // 0: nothing enters
  };
  // Each axis splits into (0, 20] and (20, 40]. Quadrant 2 is the high x half, 3 the high z half
  // and 4 both, so {15, 24} falls in 3. An edge at 0 is outside, while one at 40 is inside.
  const Case cases[] = {
      {20, 20, 1},    {20.01f, 20, 2}, {20, 20.01f, 3}, {20.01f, 20.01f, 4}, {0.01f, 0.01f, 1},
      {40, 40, 4},    {40, 0.01f, 2},  {15, 24, 3},     {0, 5, 0},           {5, 0, 0},
      {40.01f, 5, 0}, {5, 40.01f, 0},  {-3, 25, 0},     {25, -3, 0},
  };
  // Copies pile up over the cases, as the world is not rebuilt between them; this is the number
  // expected so far.
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
    place_trooper(c.x, c.z);
    const int before = TheVariables::marinecount;
    controller->Spawn();
    const std::vector<std::string> names = spawned();
    if (c.quadrant == 0) {
      EXPECT_EQ(names.size(), static_cast<std::size_t>(made));
      EXPECT_EQ(TheVariables::marinecount, before);
      continue;
    }
    ASSERT_EQ(names.size(), static_cast<std::size_t>(++made));
    EXPECT_EQ(names.back()[1], static_cast<char>('0' + c.quadrant));
    EXPECT_EQ(TheVariables::marinecount, before + 1);
  }
  // Eight of the cases spawn, two in each quadrant.
  EXPECT_EQ(TheVariables::marinecountQ1, 2);
  EXPECT_EQ(TheVariables::marinecountQ2, 2);
  EXPECT_EQ(TheVariables::marinecountQ3, 2);
  EXPECT_EQ(TheVariables::marinecountQ4, 2);
}

TEST_F(SpawnTest, CopyStandsOnTheDrawnPointWithItsRotation) {
  place_trooper(30, 10);
  controller->Spawn();
  Object* copy = nullptr;
  for (Object* o : world.objects())
    if (o->name.rfind("Q2", 0) == 0) copy = o;
  ASSERT_NE(copy, nullptr);
  bool on_a_point = false;
  for (const ObjectRef& p : controller->spawnPoints2)
    if (p->position() == copy->position() && p->rotation() == copy->rotation()) on_a_point = true;
  EXPECT_TRUE(on_a_point);
}

TEST_F(SpawnTest, QuotasPerQuadrantAndInAll) {
  place_trooper(10, 10);
  // Only the quadrant's counter is raised. The overall count is 1 after the first call, so the
  // second refusal can come only from the quadrant's quota.
  TheVariables::marinecountQ1 = 24;
  controller->Spawn();
  EXPECT_EQ(TheVariables::marinecountQ1, 25);
  controller->Spawn();  // the quadrant has had its 25
  EXPECT_EQ(TheVariables::marinecountQ1, 25);
  EXPECT_EQ(spawned().size(), 1u);
  // Another quadrant still takes Drovaks until the battle's total is reached.
  place_trooper(30, 30);
  // Here the roles are swapped: quadrant 4 has had one Drovak when the second call is refused, so
  // the total of 100 is what stops it.
  TheVariables::marinecount = 99;
  controller->Spawn();
  EXPECT_EQ(TheVariables::marinecountQ4, 1);
  EXPECT_EQ(TheVariables::marinecount, 100);
  controller->Spawn();
  EXPECT_EQ(TheVariables::marinecountQ4, 1);
  EXPECT_EQ(spawned().size(), 2u);
  // Kills play no part.
  TheVariables::marinecount = 10;
  TheVariables::marinekilled = 100;
  controller->Spawn();
  EXPECT_EQ(TheVariables::marinecountQ4, 2);
}

TEST_F(SpawnTest, OnlyPlayingAndPlayerDeadSpawnButEveryAttemptSchedulesTheNext) {
  struct Case {
    const char* status;
    bool spawns;
  };
  const Case cases[] = {
      {battle_status::kPlaying, true},          {battle_status::kPlayerDead, true},
      {battle_status::kReloadingPlayer, false}, {battle_status::kPaused, false},
      {battle_status::kGameOver, false},        {battle_status::kNotStarted, false},
      {battle_status::kGameOverWon, false},     {battle_status::kStarting, false}};
  place_trooper(10, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    TheVariables::status = c.status;
    const int before = TheVariables::marinecountQ1;
    // Drops the call left pending by the previous case; otherwise is_invoking would hold even if
    // this attempt scheduled nothing.
    controller->cancel_invoke();
    controller->Spawn();
    EXPECT_EQ(TheVariables::marinecountQ1 - before, c.spawns ? 1 : 0);
    EXPECT_TRUE(controller->is_invoking("Spawn"));
  }
}

TEST_F(SpawnTest, ChainNeverStopsAndEveryStartAddsOne) {
  place_trooper(10, 10);
  controller->spawnTime = 7;
  controller->startinggame();
  // The checks at 4.9 s and 5.1 s bracket the first attempt, whose 5 s delay does not depend on
  // spawnTime.
  run_for(4.9);
  EXPECT_EQ(TheVariables::marinecount, 0);
  run_for(0.2);  // 5 s after the start
  EXPECT_EQ(TheVariables::marinecount, 1);
  // A status that spawns nothing does not break the chain.
  TheVariables::status = battle_status::kPaused;
  // The attempt at 12 s falls in this paused stretch and adds nothing, yet it schedules the one at
  // 19 s, which brings the count to 2.
  run_for(7);
  EXPECT_EQ(TheVariables::marinecount, 1);
  TheVariables::status = battle_status::kPlaying;
  run_for(7);
  EXPECT_EQ(TheVariables::marinecount, 2);
  // A replay starts a second chain beside the first.
  controller->startinggame();
  // Counted from the first start, this runs from 19.1 s to 40.1 s, so the first chain attempts at
  // 26, 33 and 40 s.
  run_for(7 * 3);
  // The first chain attempts 3 times, the second 3 times (at 5, 12, 19 s).
  EXPECT_EQ(TheVariables::marinecount, 2 + 3 + 3);
}

TEST_F(SpawnTest, AttemptsFollowTheDesignersSpawnTime) {
  place_trooper(10, 10);
  controller->spawnTime = 2.5f;
  controller->startinggame();
  const double start = world.time().time;
  // With a spawnTime of 2.5 the attempts fall at 5, 7.5 and 10 s; each is checked 0.05 s before
  // and after.
  const struct {
    double at;
    int spawned;
  } checks[] = {{4.95, 0}, {5.05, 1}, {7.45, 1}, {7.55, 2}, {9.95, 2}, {10.05, 3}};
  for (const auto& c : checks) {
    while (world.time().time < start + c.at - 1e-9) world.step(kFrame);
    EXPECT_EQ(TheVariables::marinecount, c.spawned) << "at " << c.at << " s";
  }
}

TEST_F(SpawnTest, PointThenTemplateDrawnInThatOrder) {
  place_trooper(30, 30);
  // Stays in step with the world's generator only while nothing but Spawn() draws from it, so a
  // further draw in the fixture or in Spawn() would break the prediction.
  Random expected(kSeed);
  std::vector<std::string> want;
  for (int i = 0; i < 12; ++i) {
    // The upper bound is exclusive: three points give 0 to 2 and two templates 0 or 1. The unequal
    // bounds make a swapped order show up as wrong picks.
    const int p = expected.range(0, 3);
    const int t = expected.range(0, 2);
    controller->Spawn();
    Object* last = world.objects().back();
    const Object& point = *controller->spawnPoints4[static_cast<std::size_t>(p)];
    EXPECT_EQ(last->name, "Q4T" + std::to_string(t + 1)) << i;
    EXPECT_EQ(last->position(), point.position()) << i;
  }
}

TEST_F(SpawnTest, TrooperAbsentSpawnsNothingAndKeepsTheChain) {
  world.destroy(*controller->trooper);
  world.step(kFrame);
  // The status is still playing and no quota is used up, so only the absent trooper holds this
  // attempt back.
  controller->Spawn();
  EXPECT_EQ(TheVariables::marinecount, 0);
  EXPECT_TRUE(controller->is_invoking("Spawn"));
}

}  // namespace
}  // namespace vx
