#include "platform/navigation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A 20 x 20 ground with a wall across x = 10 from z = 0 to z = 15, so the
// way from the left half to the right half goes round its end.
class NavigationTest : public ::testing::Test {
 protected:
  World world;

  void SetUp() override {
    wall({10, 0, 7.5f}, {1, 2, 15});
    world.navigation().bake({0, 0, 0}, {20, 0, 20}, 0.5f);
  }

  Object& wall(Vec3 at, Vec3 size) {
    Object& o = world.create("Wall");
    o.set_local_position(at);
    auto& c = o.add<Collider>();
    c.shape = Collider::Shape::box;
    c.size = size;
    return o;
  }

  NavAgent& agent(Vec3 at, float speed = 3) {
    Object& o = world.create("Drovak");
    o.set_local_position(at);
    auto& a = o.add<NavAgent>();
    a.speed = speed;
    return a;
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }

  // Every point along the segments, a few centimetres apart, lies on an open
  // cell.
  void expect_open_path(Vec3 from, const std::vector<Vec3>& corners) {
    Vec3 at = from;
    for (Vec3 corner : corners) {
      float length = distance(at, corner);
      int samples = static_cast<int>(length / 0.02f) + 1;
      for (int i = 0; i <= samples; ++i) {
        Vec3 p = lerp(at, corner, static_cast<float>(i) / static_cast<float>(samples));
        ASSERT_TRUE(world.navigation().walkable(p)) << p.x << ", " << p.z;
      }
      at = corner;
    }
  }
};

TEST_F(NavigationTest, BakeBlocksTheWallGrownByTheAgentRadius) {
  Navigation& nav = world.navigation();
  EXPECT_FALSE(nav.walkable({10, 0, 5}));
  // The cell from 9 to 9.5 has its centre within the agent radius of the
  // face at 9.5; the next one out is open.
  EXPECT_FALSE(nav.walkable({9.1f, 0, 5}));
  EXPECT_TRUE(nav.walkable({8.9f, 0, 5}));
  EXPECT_TRUE(nav.walkable({10, 0, 17}));
  EXPECT_FALSE(nav.walkable({-1, 0, 5}));  // off the grid
}

TEST_F(NavigationTest, AgentWalksRoundTheWallAndArrives) {
  NavAgent& a = agent({5, 0, 5});
  a.set_destination({15, 0, 5});
  std::vector<Vec3> corners;
  ASSERT_TRUE(world.navigation().find_path({5, 0, 5}, {15, 0, 5}, corners));
  expect_open_path({5, 0, 5}, corners);
  ASSERT_GE(corners.size(), 2u);  // round the end of the wall, not through it
  EXPECT_NEAR(corners.back().x, 15, 1e-4);

  bool arrived = false;
  for (int i = 0; i < 60 * 20 && !arrived; ++i) {
    run(1);
    ASSERT_TRUE(world.navigation().walkable(a.object().position())) << "frame " << i;
    arrived = distance(a.object().position(), {15, 0, 5}) < 1e-3f;
  }
  EXPECT_TRUE(arrived);
  // Round the wall is about 2 x 11 units; at 3 units a second that takes
  // well under ten seconds but more than the straight seven.
  EXPECT_GT(world.time().time, 10.0 / 3.0);
  EXPECT_FLOAT_EQ(a.object().position().y, 0);
  run(1);
  EXPECT_EQ(a.velocity(), Vec3{});
  EXPECT_NEAR(a.remaining_distance(), 0, 1e-3);
}

TEST_F(NavigationTest, StopHoldsTheAgentAndResumeGoesOn) {
  NavAgent& a = agent({2, 0, 18});
  a.set_destination({8, 0, 18});
  run(10);
  Vec3 held = a.object().position();
  EXPECT_GT(held.x, 2.4f);
  a.stop();
  run(30);
  EXPECT_EQ(a.object().position(), held);
  EXPECT_EQ(a.velocity(), Vec3{});
  a.resume();
  run(1);
  EXPECT_NEAR(a.object().position().x, held.x + 3 * kFrame, 1e-4);
  EXPECT_NEAR(a.velocity().x, 3, 1e-3);
}

TEST_F(NavigationTest, DisabledAgentDoesNothing) {
  NavAgent& a = agent({2, 0, 18});
  a.enabled = false;
  a.set_destination({8, 0, 18});
  run(30);
  EXPECT_EQ(a.object().position(), (Vec3{2, 0, 18}));
  a.enabled = true;
  run(1);
  EXPECT_GT(a.object().position().x, 2);
}

TEST_F(NavigationTest, StopsAtTheStoppingDistance) {
  NavAgent& a = agent({2, 0, 18});
  a.stopping_distance = 1.2f;
  a.set_destination({8, 0, 18});
  run(60 * 4);
  EXPECT_NEAR(a.object().position().x, 8 - 1.2f, 1e-3);
  EXPECT_NEAR(a.remaining_distance(), 1.2f, 1e-3);
  EXPECT_EQ(a.velocity(), Vec3{});
}

TEST_F(NavigationTest, TurnsTowardWhereItWalksAtTheAngularSpeed) {
  NavAgent& a = agent({2, 0, 18});
  a.angular_speed = 90;
  a.object().set_rotation(Quat::yaw(0));  // facing +z, walking toward +x
  a.set_destination({8, 0, 18});
  run(1);
  EXPECT_NEAR(a.object().euler_angles().y, 1.5f, 1e-3);
  run(59);
  EXPECT_NEAR(a.object().euler_angles().y, 90, 1e-2);
  // Turning back the short way round: from 90 toward 0 through 45.
  a.set_destination({8, 0, 19.5f});
  run(2);
  EXPECT_LT(a.object().euler_angles().y, 90);
  EXPECT_GT(a.object().euler_angles().y, 80);
}

TEST_F(NavigationTest, BlockedStartOrDestinationUsesTheNearestOpenCell) {
  // The destination inside the wall, nearer its left face: the agent ends
  // on the open cell beside that face.
  NavAgent& a = agent({5, 0, 5});
  a.set_destination({9.6f, 0, 5});
  run(60 * 4);
  Vec3 p = a.object().position();
  EXPECT_TRUE(world.navigation().walkable(p));
  EXPECT_NEAR(p.x, 8.75f, 1e-3);
  EXPECT_NEAR(p.z, 5.25f, 1e-3);
  // Standing inside the wall: it steps out and goes on.
  NavAgent& b = agent({10, 0, 3});
  b.set_destination({15, 0, 3});
  run(60 * 10);
  EXPECT_NEAR(distance(b.object().position(), {15, 0, 3}), 0, 1e-3);
}

// Paths toward one blocked cell lead to the same open cell beside it, until
// a bake blocks that one too: then to the open cell nearest it on the grid
// baked anew, here across the wall.
TEST_F(NavigationTest, ABakeMovesTheOpenCellABlockedDestinationLeadsTo) {
  Navigation& nav = world.navigation();
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav.find_path({5, 0, 5}, {9.6f, 0, 5}, corners));
  ASSERT_FALSE(corners.empty());
  EXPECT_NEAR(corners.back().x, 8.75f, 1e-3);
  EXPECT_NEAR(corners.back().z, 5.25f, 1e-3);
  wall({8.5f, 0, 5}, {2, 2, 2});  // a crate against the wall's left face
  nav.bake({0, 0, 0}, {20, 0, 20}, 0.5f);
  ASSERT_TRUE(nav.find_path({5, 0, 5}, {9.6f, 0, 5}, corners));
  ASSERT_FALSE(corners.empty());
  EXPECT_NEAR(corners.back().x, 11.25f, 1e-3);
  EXPECT_NEAR(corners.back().z, 5.25f, 1e-3);
  expect_open_path({5, 0, 5}, corners);
}

TEST_F(NavigationTest, UnreachableDestinationLeadsToTheNearestReachableCell) {
  // Close the gap at the wall's end: the right half cannot be reached.
  wall({10, 0, 17.5f}, {1, 2, 5});
  world.navigation().bake({0, 0, 0}, {20, 0, 20}, 0.5f);
  NavAgent& a = agent({5, 0, 5});
  a.set_destination({15, 0, 5});
  run(60 * 4);
  EXPECT_NEAR(a.object().position().x, 8.75f, 1e-3);
  EXPECT_NEAR(a.object().position().z, 5.25f, 1e-3);
  EXPECT_TRUE(a.has_path());
}

// A store edited by hand can put the trooper, and so an agent's destination,
// anywhere a float reaches: such points lie off the grid, and a destination
// there leads to the nearest edge cell.
TEST_F(NavigationTest, PointsFarOffTheGridAreNotWalkableAndLeadToItsEdge) {
  const float inf = std::numeric_limits<float>::infinity();
  const float far = std::numeric_limits<float>::max();
  for (Vec3 p : {Vec3{far, 0, 5}, Vec3{-far, 0, 5}, Vec3{5, 0, inf}, Vec3{-inf, 0, 5},
                 Vec3{std::nanf(""), 0, 5}, Vec3{3e9f, 0, -3e9f}})
    EXPECT_FALSE(world.navigation().walkable(p)) << p.x << ", " << p.z;
  NavAgent& a = agent({5, 0, 17});
  a.set_destination({far, 0, 17});
  run(60 * 8);
  EXPECT_NEAR(a.object().position().x, 19.75f, 1e-3);
  EXPECT_NEAR(a.object().position().z, 17.25f, 1e-3);
}

TEST_F(NavigationTest, RebakeReroutesAgents) {
  NavAgent& a = agent({2, 0, 18});
  a.set_destination({18, 0, 18});
  run(10);
  // A new wall closes the gap the agent was heading for.
  wall({10, 0, 17.5f}, {1, 2, 5});
  EXPECT_TRUE(world.navigation().walkable({10, 0, 18}));
  world.navigation().bake({0, 0, 0}, {20, 0, 20}, 0.5f);
  EXPECT_FALSE(world.navigation().walkable({10, 0, 18}));
  for (int i = 0; i < 60 * 10; ++i) {
    run(1);
    ASSERT_LT(a.object().position().x, 9) << "frame " << i;
  }
  // No way round any more: it waits at the open cell nearest the goal.
  EXPECT_NEAR(a.object().position().x, 8.75f, 1e-3);
  EXPECT_NEAR(a.object().position().z, 18.25f, 1e-3);
}

// A bake moves the cells under every point: an agent that waits for a
// destination it cannot reach keeps its path while the destination moves
// within one cell of the grid now baked, however that point lay on the grid
// before.
TEST_F(NavigationTest, AfterARebakeADestinationMovingWithinItsCellKeepsThePath) {
  wall({10, 0, 17.5f}, {1, 2, 5});  // the right half cannot be reached
  wall({3.5f, 0, 10}, {7, 2, 1});   // the way down the left half goes round this
  world.navigation().bake({0, 0, 0}, {20, 0, 20}, 0.5f);
  NavAgent& a = agent({2, 0, 18});
  a.set_destination({15, 0, 2});
  run(1);
  // Cells twice as large: the destination's cell has another number now.
  world.navigation().bake({0, 0, 0}, {20, 0, 20}, 1.0f);
  run(60 * 8);
  const std::vector<Vec3> waiting(a.path().begin(), a.path().end());
  ASSERT_GE(waiting.size(), 2u);  // round the second wall
  EXPECT_LT(distance(a.object().position(), waiting.back()), 1e-3f);
  a.set_destination({15.25f, 0, 2.25f});  // the same cell of the new grid
  run(1);
  EXPECT_EQ(std::vector<Vec3>(a.path().begin(), a.path().end()), waiting);
}

// An agent keeps the searches it made, but only for the grid they were
// made on: standing on the same cell with the same destination, it searches
// the grid baked anew.
TEST_F(NavigationTest, AStandingAgentSearchesAgainAfterABake) {
  NavAgent& a = agent({5, 0, 5});
  a.stop();
  a.set_destination({15, 0, 5});
  run(1);
  ASSERT_GE(a.path().size(), 2u);   // round the end of the wall
  wall({10, 0, 17.5f}, {1, 2, 5});  // which now closes the way round
  world.navigation().bake({0, 0, 0}, {20, 0, 20}, 0.5f);
  run(1);
  const std::vector<Vec3> path(a.path().begin(), a.path().end());
  expect_open_path(a.object().position(), path);
  ASSERT_FALSE(path.empty());
  EXPECT_NEAR(path.back().x, 8.75f, 1e-3);  // the open cell nearest the destination
  EXPECT_NEAR(path.back().z, 5.25f, 1e-3);
}

TEST_F(NavigationTest, CollidersOfAgentsAreNotScenery) {
  NavAgent& a = agent({5, 0, 17});
  auto& c = a.object().add<Collider>();
  c.shape = Collider::Shape::capsule;
  c.radius = 0.5f;
  world.navigation().bake({0, 0, 0}, {20, 0, 20}, 0.5f);
  EXPECT_TRUE(world.navigation().walkable({5, 0, 17}));
}

TEST_F(NavigationTest, SameSetUpGivesTheSamePositions) {
  auto simulate = []() {
    World w;
    Object& block = w.create("Wall");
    block.set_local_position({10, 0, 7.5f});
    auto& c = block.add<Collider>();
    c.shape = Collider::Shape::box;
    c.size = {1, 2, 15};
    w.navigation().bake({0, 0, 0}, {20, 0, 20}, 0.5f);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 4; ++i) {
      Object& o = w.create("Drovak");
      o.set_local_position({2.0f + static_cast<float>(i), 0, 2.0f + 3.0f * static_cast<float>(i)});
      auto& a = o.add<NavAgent>();
      a.speed = 2.5f + 0.25f * static_cast<float>(i);
      a.stopping_distance = 0.5f;
      agents.push_back(&a);
    }
    std::vector<Vec3> trace;
    for (int f = 0; f < 600; ++f) {
      // A target that wanders across cells, set every frame as Drovaks do.
      Vec3 target{15 + 3 * std::sin(static_cast<float>(f) * 0.01f), 0, 10};
      for (NavAgent* a : agents) a->set_destination(target);
      w.step(kFrame);
      if (f % 50 == 0)
        for (NavAgent* a : agents) trace.push_back(a->object().position());
    }
    return trace;
  };
  std::vector<Vec3> first = simulate();
  std::vector<Vec3> second = simulate();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
  // They got there (within their stopping distance plus a cell).
  EXPECT_LT(distance(first.back(), Vec3{15 + 3 * std::sin(5.5f), 0, 10}), 1.5f);
}

// Twelve agents closing in from all round on one point, as Drovaks close in
// on the trooper: they end spread round it, no two nearer than their radii,
// none on a blocked cell, and still close to it.
TEST_F(NavigationTest, ACrowdClosingOnOnePointSpreadsRoundIt) {
  const Vec3 centre{5, 0, 10};
  std::vector<NavAgent*> crowd;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 0.5236f;
    crowd.push_back(&agent(centre + Vec3{4 * std::sin(a), 0, 4 * std::cos(a)}, 2));
    crowd.back()->set_destination(centre);
  }
  run(60 * 5);
  for (std::size_t i = 0; i < crowd.size(); ++i) {
    const Vec3 p = crowd[i]->object().position();
    EXPECT_TRUE(world.navigation().walkable(p)) << i;
    EXPECT_LT(distance(p, centre), 2.0f) << i;
    for (std::size_t j = i + 1; j < crowd.size(); ++j)
      EXPECT_GE(distance(p, crowd[j]->object().position()), 0.8f - 0.05f) << i << " " << j;
  }
}

struct PartingCase {
  const char* name;
  bool first_stopped, second_stopped;
  float first_moves, second_moves;  // how far each ends from where it began
};

void PrintTo(const PartingCase& c, std::ostream* os) { *os << c.name; }

class NavigationPartingTest : public NavigationTest,
                              public ::testing::WithParamInterface<PartingCase> {};

// Two agents put on one point part at once to their radii apart; a walking
// one makes all the way for a stopped one.
TEST_P(NavigationPartingTest, AgentsOnOnePointPartByTheirRadii) {
  const PartingCase& c = GetParam();
  const Vec3 at{5, 0, 10};
  NavAgent& first = agent(at);
  NavAgent& second = agent(at);
  for (NavAgent* a : {&first, &second}) a->set_destination(at);
  if (c.first_stopped) first.stop();
  if (c.second_stopped) second.stop();
  run(1);
  const Vec3 p = first.object().position(), q = second.object().position();
  EXPECT_NEAR(distance(p, q), 0.8f, 1e-4f);
  EXPECT_NEAR(distance(p, at), c.first_moves, 1e-4f);
  EXPECT_NEAR(distance(q, at), c.second_moves, 1e-4f);
  EXPECT_EQ(p.y, at.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigationPartingTest,
                         ::testing::Values(PartingCase{"BothStopped", true, true, 0.4f, 0.4f},
                                           PartingCase{"BothWalking", false, false, 0.4f, 0.4f},
                                           PartingCase{"FirstStopped", true, false, 0, 0.8f},
                                           PartingCase{"SecondStopped", false, true, 0.8f, 0}),
                         [](const ::testing::TestParamInfo<PartingCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// Agents hanging from a turned and moved parent part as far apart in the
// world as agents at the top of the tree, and stay where they were parted.
TEST_F(NavigationTest, AgentsUnderAParentPartInTheWorld) {
  Object& squad = world.create("Squad");
  squad.set_local_position({2, 0, 3});
  squad.set_local_rotation(Quat::yaw(90));
  const Vec3 at{5, 0, 10};
  NavAgent& first = agent(at);
  NavAgent& second = agent(at);
  for (NavAgent* a : {&first, &second}) {
    a->object().set_parent(&squad, true);
    a->stop();
  }
  run(1);
  const Vec3 p = first.object().position(), q = second.object().position();
  EXPECT_NEAR(distance(p, q), 0.8f, 1e-4f);
  EXPECT_NEAR(distance(p, at), 0.4f, 1e-4f);
  EXPECT_NEAR(distance(q, at), 0.4f, 1e-4f);
  run(30);
  EXPECT_NEAR(distance(first.object().position(), p), 0, 1e-4f) << "parted once, then still";
  EXPECT_NEAR(distance(second.object().position(), q), 0, 1e-4f);
}

// An agent against the wall is not pushed onto its blocked cells: it may
// edge up to them, and the other one makes the rest of the way.
TEST_F(NavigationTest, KeepingApartNeverPushesOntoABlockedCell) {
  // Open up to x = 9, blocked from there to the wall.
  NavAgent& by_wall = agent({8.95f, 0, 5});
  NavAgent& other = agent({8.65f, 0, 5});
  by_wall.stop();
  other.stop();
  run(60);
  const Vec3 p = by_wall.object().position(), q = other.object().position();
  EXPECT_TRUE(world.navigation().walkable(p));
  EXPECT_TRUE(world.navigation().walkable(q));
  EXPECT_GE(p.x, 8.95f);
  EXPECT_LT(p.x, 9.0f);
  EXPECT_GE(distance(p, q), 0.8f - 1e-3f);
}

TEST_F(NavigationTest, DisabledAgentsAreNotKeptApartFrom) {
  NavAgent& fallen = agent({5, 0, 10});
  NavAgent& walker = agent({5, 0, 10.3f});
  fallen.enabled = false;
  walker.stop();
  run(10);
  EXPECT_EQ(fallen.object().position(), (Vec3{5, 0, 10}));
  EXPECT_EQ(walker.object().position(), (Vec3{5, 0, 10.3f}));
}

// A destination that moves on every frame, first in clear sight and then
// behind the wall: the agent keeps to open cells all the way and gets there
// round the wall's end.
TEST_F(NavigationTest, FollowsADestinationThatMovesBehindTheWall) {
  NavAgent& a = agent({5, 0, 5}, 3);
  for (int f = 0; f < 60 * 12; ++f) {
    const float t = std::min(1.0f, static_cast<float>(f) / (60 * 3));
    a.set_destination({8 + 5 * t, 0, 5});
    run(1);
    ASSERT_TRUE(world.navigation().walkable(a.object().position())) << f;
  }
  EXPECT_LT(distance(a.object().position(), Vec3{13, 0, 5}), 0.05f);
}

// An agent on its way round the wall's end whose destination jumps back to
// its own side: out of sight of the path's last corner, in sight of where it
// stands. It plans afresh, as a path found from there would go: straight.
TEST_F(NavigationTest, ADestinationJumpingIntoSightOfTheAgentButNotOfItsLastCorner) {
  NavAgent& a = agent({5, 0, 5}, 3);
  a.set_destination({15, 0, 5});
  run(1);
  ASSERT_GE(a.path().size(), 2u);
  const Vec3 last_corner = a.path()[a.path().size() - 2];
  ASSERT_GT(last_corner.x, 10.0f);  // past the wall's end
  const Vec3 jumped{5.2f, 0, 8.3f};
  a.set_destination(jumped);
  run(1);
  std::vector<Vec3> full;
  ASSERT_TRUE(world.navigation().find_path(a.object().position(), jumped, full));
  ASSERT_EQ(a.path().size(), full.size());
  for (std::size_t i = 0; i < full.size(); ++i) EXPECT_EQ(a.path()[i], full[i]) << i;
  ASSERT_EQ(a.path().size(), 1u);
  EXPECT_EQ(a.path()[0], jumped);
}

// A position at no number (as a hand-edited store can give a Drovak) must
// not spread to the agents beside it.
TEST(NavigationUnbaked, AnAgentAtNoNumberMovesNobodyElse) {
  World w;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Object& lost = w.create("Lost");
  lost.set_local_position({nan, 0, 1});
  lost.add<NavAgent>().stop();
  Object& near = w.create("Near");
  near.set_local_position({0, 0, 1});
  near.add<NavAgent>().stop();
  for (int i = 0; i < 10; ++i) w.step(kFrame);
  EXPECT_EQ(near.position(), (Vec3{0, 0, 1}));
}

TEST(NavigationUnbaked, AgentsWalkStraightBeforeABake) {
  World w;
  Object& o = w.create("Drovak");
  auto& a = o.add<NavAgent>();
  a.speed = 1;
  a.set_destination({0, 0, 1});
  for (int i = 0; i < 120; ++i) w.step(kFrame);
  EXPECT_NEAR(o.position().z, 1, 1e-4);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(NavigationSurfaceTest, AnAgentPlacedAboveTheGroundStandsOnIt) {
  World world{1};
  world.navigation().bake({0, 0, 0}, {10, 0, 10}, 0.5f);
  Object& o = world.create("Agent");
  o.set_position({2, 1.0f, 2});
  auto& agent = o.add<NavAgent>();
  agent.set_destination({8, 0, 8});
  agent.stop();  // standing still it still lands
  world.step(1.0 / 60.0);
  EXPECT_NEAR(o.position().y, 0.0f, 1e-6f);
  EXPECT_NEAR(o.position().x, 2.0f, 1e-6f);
}

// Paths through a field of pillars, where many ways round cost the same and
// the search's fixed order of equal cells decides between them: every
// corner of 2,000 paths, bit for bit, folded into one number. The number is
// what the search gave when it kept its open cells in a binary heap; a
// search that took cells in any other order would show here.
TEST(NavigationSearchOrder, PathsThroughPillarsAreTheSameToTheBit) {
  World world;
  std::uint32_t state = 12345;
  auto next = [&state](float range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * range;
  };
  for (int i = 0; i < 60; ++i) {
    Object& o = world.create("Pillar");
    o.set_local_position({next(30), 0, next(30)});
    auto& c = o.add<Collider>();
    c.shape = Collider::Shape::box;
    c.size = {0.5f + next(3), 2, 0.5f + next(3)};
  }
  // Two long walls with gaps at opposite ends, so some ways run far round.
  for (float z : {10.0f, 20.0f}) {
    Object& o = world.create("Wall");
    o.set_local_position({z == 10.0f ? 13.0f : 17.0f, 0, z});
    auto& c = o.add<Collider>();
    c.shape = Collider::Shape::box;
    c.size = {26, 2, 0.5f};
  }
  world.navigation().bake({0, 0, 0}, {30, 0, 30}, 0.5f);
  std::uint64_t hash = 1469598103934665603ull;
  auto fold = [&hash](float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  };
  std::vector<Vec3> corners;
  int searched = 0;
  for (int i = 0; i < 2000; ++i) {
    const Vec3 from{next(30), 0, next(30)}, to{next(30), 0, next(30)};
    ASSERT_TRUE(world.navigation().find_path(from, to, corners));
    if (corners.size() > 1) ++searched;
    fold(static_cast<float>(corners.size()));
    for (Vec3 c : corners) {
      fold(c.x);
      fold(c.z);
    }
  }
  EXPECT_GT(searched, 300);  // most go round something
  EXPECT_EQ(hash, 18030987037293590794ull);
}

}  // namespace
}  // namespace vx
