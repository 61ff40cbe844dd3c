#include "platform/physics_shapes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/random.hpp"

namespace vx::physics {
namespace {

// The deepest point of a segment in a box as the golden search over the
// general box_distance finds it: what penetration must give to the bit,
// however it gets there.
void reference_round_vs_box(const WorldShape& round, const WorldShape& box, Vec3& normal,
                            float& depth) {
  float lo = 0, hi = 1;
  const Vec3 seg = round.b - round.a;
  if (seg.sqr_length() > 1e-12f) {
    constexpr float kGolden = 0.618034f;
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = box_distance(box, round.a + seg * x1, nullptr);
    float f2 = box_distance(box, round.a + seg * x2, nullptr);
    for (int i = 0; i < 28; ++i) {
      if (f1 <= f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - kGolden * (hi - lo);
        f1 = box_distance(box, round.a + seg * x1, nullptr);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + kGolden * (hi - lo);
        f2 = box_distance(box, round.a + seg * x2, nullptr);
      }
    }
  }
  Vec3 gradient;
  const float dist = box_distance(box, round.a + seg * ((lo + hi) * 0.5f), &gradient);
  normal = gradient;
  depth = round.r - dist;
}

WorldShape upright_box(Vec3 centre, float yaw_radians, Vec3 half) {
  WorldShape w;
  w.is_box = true;
  w.c = centre;
  const float c = std::cos(yaw_radians), s = std::sin(yaw_radians);
  w.axis[0] = {c, 0, -s};
  w.axis[1] = {0, 1, 0};
  w.axis[2] = {s, 0, c};
  w.e = half;
  return w;
}

WorldShape capsule(Vec3 bottom, float height, float radius) {
  WorldShape w;
  w.a = bottom;
  w.b = bottom + Vec3{0, height, 0};
  w.r = radius;
  return w;
}

void expect_as_reference(const WorldShape& round, const WorldShape& box) {
  Vec3 want_normal, normal, swapped_normal;
  float want_depth, depth, swapped_depth;
  reference_round_vs_box(round, box, want_normal, want_depth);
  penetration(round, box, normal, depth);
  penetration(box, round, swapped_normal, swapped_depth);
  const Vec3 flipped = -want_normal;
  EXPECT_TRUE(same_bits(depth, want_depth)) << depth << " vs " << want_depth;
  EXPECT_TRUE(same_bits(normal, want_normal));
  EXPECT_TRUE(same_bits(swapped_depth, want_depth));
  EXPECT_TRUE(same_bits(swapped_normal, flipped));
}

// Capsules standing by scenery turned about the vertical are most of the
// pairs a battle tries; their depth is worked out the quick way and must
// not differ from the general search by a bit.
TEST(PhysicsShapesTest, UprightCapsuleInTurnedBoxIsDeepAsTheGeneralSearchFindsToTheBit) {
  Random random(7);
  for (int i = 0; i < 4000; ++i) {
    const Vec3 centre{random.range(-20.0f, 20.0f), random.range(-1.0f, 3.0f),
                      random.range(-20.0f, 20.0f)};
    const WorldShape box = upright_box(
        centre, random.range(-3.2f, 3.2f),
        {random.range(0.05f, 4.0f), random.range(0.05f, 3.0f), random.range(0.05f, 4.0f)});
    const Vec3 near{centre.x + random.range(-5.0f, 5.0f), random.range(-4.0f, 4.0f),
                    centre.z + random.range(-5.0f, 5.0f)};
    expect_as_reference(capsule(near, random.range(0.01f, 4.0f), random.range(0.05f, 1.0f)), box);
  }
}

// A capsule standing beside a wall within its height, a trooper leaning on
// it, is as deep at every point of its segment: worked out without the
// search, it must still not differ by a bit, up to where the ends reach
// the top and bottom of the box or just beyond.
TEST(PhysicsShapesTest, UprightCapsuleBesideABoxWithinItsHeightIsDeepAsTheSearchFinds) {
  Random random(5);
  for (int i = 0; i < 4000; ++i) {
    const Vec3 centre{random.range(-20.0f, 20.0f), random.range(-1.0f, 3.0f),
                      random.range(-20.0f, 20.0f)};
    const float yaw = random.range(-3.2f, 3.2f);
    const Vec3 half{random.range(0.05f, 4.0f), random.range(0.5f, 3.0f), random.range(0.05f, 4.0f)};
    const WorldShape box = upright_box(centre, yaw, half);
    // Just outside one face or corner across the ground, the ends within
    // the box's height or a hair beyond it.
    const float r = random.range(0.05f, 1.0f);
    const float out = random.range(-0.2f, 1.2f) * r;
    const float side = random.range(-1.2f, 1.2f);
    Vec3 local =
        i % 2 == 0 ? Vec3{half.x + out, 0, side * half.z} : Vec3{side * half.x, 0, -(half.z + out)};
    const Vec3 across = box.axis[0] * local.x + box.axis[2] * local.z;
    const float slack = i % 3 == 0 ? 0.0f : random.range(-0.01f, 0.3f);
    const float bottom = centre.y - half.y + slack;
    const float top = centre.y + half.y - (i % 5 == 0 ? 0.0f : random.range(-0.01f, 0.3f));
    if (top <= bottom) continue;
    expect_as_reference(
        capsule({centre.x + across.x, bottom, centre.z + across.z}, top - bottom, r), box);
  }
}

TEST(PhysicsShapesTest, UprightPairsAtTheEdgesAreDeepAsTheGeneralSearchFinds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const WorldShape box = upright_box({0, 1, 0}, 0.5f, {1, 1, 2});
  const WorldShape square = upright_box({-0.0f, 0, 0}, 0, {1, 1, 1});
  struct Case {
    const char* what;
    WorldShape round, box;
  };
  const Case cases[] = {
      {"through the middle", capsule({0, -3, 0}, 8, 0.5f), box},
      {"on a zero coordinate", capsule({-0.0f, 0, -0.0f}, 2, 0.5f), square},
      {"on a face", capsule({1, 0, 0}, 2, 0.5f), square},
      {"above", capsule({0.2f, 5, 0.1f}, 2, 0.5f), box},
      {"beside, across a corner", capsule({2.5f, 0, 2.5f}, 2, 0.5f), square},
      {"far away", capsule({3e29f, 0, 0}, 2, 0.5f), square},
      {"not a number", capsule({nan, 0, 0}, 2, 0.5f), square},
      {"no end", capsule({0, 0, 0}, inf, 0.5f), square},
      {"beyond the float range", capsule({0, 0, 0}, 2, 0.5f),
       upright_box({0, 3e38f, 0}, 0, {1, 1, 1})},
      {"box at no end", capsule({0, 0, 0}, 2, 0.5f), upright_box({inf, 0, 0}, 1.5708f, {1, 1, 1})},
      {"box centre not a number", capsule({0, 0, 0}, 2, 0.5f),
       upright_box({0, 0, nan}, 0, {1, 1, 1})},
      {"box size not a number", capsule({0, 0, 0}, 2, 0.5f),
       upright_box({0, 0, 0}, 0, {1, nan, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_as_reference(c.round, c.box);
  }
}

// The contact search skips the pairs surely_apart() names, so it may name
// only pairs whose depth is below the gap, to the bit; and it should name
// most pairs that stand clearly apart, or it saves nothing.
TEST(PhysicsShapesTest, SurelyApartNamesOnlyPairsPenetrationFindsApart) {
  Random random(11);
  int named = 0, clearly_apart = 0;
  for (int i = 0; i < 6000; ++i) {
    const float r = random.range(0.05f, 1.0f);
    const Vec3 at{random.range(-30.0f, 30.0f), random.range(-1.0f, 3.0f),
                  random.range(-30.0f, 30.0f)};
    const WorldShape round = capsule(at, i % 3 == 0 ? 0 : random.range(0.01f, 3.0f), r);
    const Vec3 off{random.range(-4.0f, 4.0f), random.range(-3.0f, 3.0f), random.range(-4.0f, 4.0f)};
    const WorldShape other =
        i % 2 == 0 ? capsule(at + off, i % 5 == 0 ? 0 : random.range(0.01f, 3.0f),
                             random.range(0.05f, 1.0f))
                   : upright_box(at + off, random.range(-3.2f, 3.2f),
                                 {random.range(0.05f, 3.0f), random.range(0.05f, 3.0f),
                                  random.range(0.05f, 3.0f)});
    const float gap = i % 4 == 0 ? 0.0f : 0.01f;
    Vec3 normal;
    float depth, swapped_depth;
    penetration(round, other, normal, depth);
    penetration(other, round, normal, swapped_depth);
    const bool apart = surely_apart(round, other, gap);
    EXPECT_EQ(apart, surely_apart(other, round, gap));
    if (apart) {
      ++named;
      EXPECT_LT(depth, -gap) << i;
      EXPECT_LT(swapped_depth, -gap) << i;
    }
    if (depth < -gap - 0.05f) ++clearly_apart;
  }
  EXPECT_GT(named, clearly_apart * 3 / 4);
}

TEST(PhysicsShapesTest, SurelyApartLeavesPairsItCannotTellToPenetration) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  WorldShape leaning = capsule({5, 0, 0}, 2, 0.5f);
  leaning.b.x += 0.5f;
  const struct {
    const char* what;
    WorldShape a, b;
  } cases[] = {
      {"a leaning capsule", leaning, capsule({0, 0, 0}, 2, 0.5f)},
      {"two boxes", upright_box({5, 0, 0}, 0, {1, 1, 1}), upright_box({0, 0, 0}, 0, {1, 1, 1})},
      {"a box not upright", capsule({5, 0, 0}, 2, 0.5f),
       [] {
         WorldShape tilted = upright_box({0, 0, 0}, 0, {1, 1, 1});
         tilted.axis[0] = {0.8f, 0.6f, 0};
         return tilted;
       }()},
      {"a height not a number", capsule({5, nan, 0}, 2, 0.5f), capsule({0, 0, 0}, 2, 0.5f)},
      {"a height with no end", capsule({5, 0, 0}, inf, 0.5f), capsule({0, 0, 0}, 2, 0.5f)},
      {"a box at a height with no end", capsule({5, 0, 0}, 2, 0.5f),
       upright_box({0, -inf, 0}, 0, {1, 1, 1})},
      {"a radius not a number", capsule({5, 0, 0}, 2, nan), capsule({0, 0, 0}, 2, 0.5f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(surely_apart(c.a, c.b, 0.01f));
    EXPECT_FALSE(surely_apart(c.b, c.a, 0.01f));
  }
  // Standing as far apart, upright, it names them.
  EXPECT_TRUE(surely_apart(capsule({5, 0, 0}, 2, 0.5f), capsule({0, 0, 0}, 2, 0.5f), 0.01f));
  EXPECT_TRUE(
      surely_apart(capsule({5, 0, 0}, 2, 0.5f), upright_box({0, 0, 0}, 0, {1, 1, 1}), 0.01f));
}

}  // namespace
}  // namespace vx::physics
