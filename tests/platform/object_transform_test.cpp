// World values of a transform, and whether an object is active in the
// hierarchy, are kept between reads: they must follow every way a local
// value or an active flag above them can change, and a change of parent.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

void expect_near(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

class ObjectTransformTest : public ::testing::Test {
 protected:
  World world;
  Object& root = world.create("Root");
  Object& middle = world.create("Middle", &root);
  Object& leaf = world.create("Leaf", &middle);

  void SetUp() override {
    middle.set_local_position({0, 0, 1});
    leaf.set_local_position({1, 0, 0});
    // Read once, so that what follows reads kept values.
    expect_near(leaf.position(), {1, 0, 1});
  }
};

TEST_F(ObjectTransformTest, LeafFollowsFieldsWrittenOnAnyAncestor) {
  root.set_local_position({10, 0, 0});
  expect_near(leaf.position(), {11, 0, 1});
  // Turning the root a quarter about the vertical carries the leaf round.
  root.set_local_rotation(Quat::yaw(90));
  expect_near(leaf.position(), {11, 0, -1});
  expect_near(leaf.forward(), {1, 0, 0});
  root.set_local_rotation(Quat{});
  middle.set_local_scale({2, 2, 2});
  expect_near(leaf.position(), {12, 0, 1});
  expect_near(leaf.lossy_scale(), {2, 2, 2});
  expect_near(leaf.transform_point({0, 1, 0}), {12, 2, 1});
  // Written back to what it was: the values are those of the first state.
  middle.set_local_scale({1, 1, 1});
  root.set_local_position({});
  expect_near(leaf.position(), {1, 0, 1});
}

TEST_F(ObjectTransformTest, LeafFollowsSettersAndItsOwnFields) {
  middle.set_position({5, 0, 5});
  expect_near(leaf.position(), {6, 0, 5});
  middle.set_rotation(Quat::yaw(180));
  expect_near(leaf.position(), {4, 0, 5});
  expect_near(leaf.rotation() * Vec3{0, 0, 1}, {0, 0, -1});
  leaf.set_local_position({0, 0, 2});
  expect_near(leaf.position(), {5, 0, 3});
}

TEST_F(ObjectTransformTest, LeafFollowsAChangeOfParent) {
  Object& other = world.create("Other");
  other.set_local_position({0, 7, 0});
  middle.set_parent(&other);
  expect_near(leaf.position(), {1, 7, 1});
  middle.set_parent(nullptr, true);
  expect_near(leaf.position(), {1, 7, 1});
  other.set_local_position({});
  expect_near(leaf.position(), {1, 7, 1});
}

TEST_F(ObjectTransformTest, StampMovesOnOnlyWhenSomethingAboveChanged) {
  const std::uint64_t first = leaf.transform_stamp();
  EXPECT_EQ(leaf.transform_stamp(), first);
  root.set_local_position(root.local_position());  // the same value again
  EXPECT_EQ(leaf.transform_stamp(), first);
  root.set_local_position({0, 0, 3});
  const std::uint64_t moved = leaf.transform_stamp();
  EXPECT_NE(moved, first);
  root.set_local_position({});  // back, but it is a new state all the same
  EXPECT_NE(leaf.transform_stamp(), moved);
  EXPECT_NE(leaf.transform_stamp(), first);
}

// The stamp must move on with every change that reaches the leaf's world
// transform, and only then; the world values read after each change must be
// those worked out afresh from the local values.
TEST_F(ObjectTransformTest, StampAndWorldValuesFollowEachChangeAbove) {
  Object& other = world.create("Other");
  other.set_local_position({0, 7, 0});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Change {
    const char* what;
    std::function<void()> change;
    bool changes;
  };
  const Change changes[] = {
      {"leaf position",
       [&] {
         leaf.set_local_position({2, 0, 0});
       },
       true},
      {"leaf position, same bits",
       [&] {
         leaf.set_local_position({2, 0, 0});
       },
       false},
      {"leaf rotation", [&] { leaf.set_local_rotation(Quat::yaw(30)); }, true},
      {"leaf rotation, same bits", [&] { leaf.set_local_rotation(Quat::yaw(30)); }, false},
      {"leaf scale",
       [&] {
         leaf.set_local_scale({2, 1, 1});
       },
       true},
      {"leaf scale, same bits",
       [&] {
         leaf.set_local_scale({2, 1, 1});
       },
       false},
      {"parent position",
       [&] {
         middle.set_local_position({0, 0, 3});
       },
       true},
      {"parent rotation", [&] { middle.set_local_rotation(Quat::yaw(90)); }, true},
      {"parent scale",
       [&] {
         middle.set_local_scale({1, 3, 1});
       },
       true},
      {"parent rotation, same bits", [&] { middle.set_local_rotation(Quat::yaw(90)); }, false},
      {"grandparent position",
       [&] {
         root.set_local_position({4, 0, 0});
       },
       true},
      {"grandparent rotation", [&] { root.set_local_rotation(Quat::yaw(45)); }, true},
      {"grandparent scale",
       [&] {
         root.set_local_scale({2, 2, 2});
       },
       true},
      {"grandparent scale, same bits",
       [&] {
         root.set_local_scale({2, 2, 2});
       },
       false},
      {"grandparent back at zero",
       [&] {
         root.set_local_position({0, 0, 0});
       },
       true},
      {"grandparent at minus zero",
       [&] {
         root.set_local_position({-0.0f, 0, 0});
       },
       true},
      {"grandparent at minus zero again",
       [&] {
         root.set_local_position({-0.0f, 0, 0});
       },
       false},
      {"grandparent at not a number",
       [&] {
         root.set_local_position({nan, 0, 0});
       },
       true},
      {"the same not a number",
       [&] {
         root.set_local_position({nan, 0, 0});
       },
       false},
      {"grandparent placed again",
       [&] {
         root.set_local_position({1, 0, 0});
       },
       true},
      {"parent placed in the world",
       [&] {
         middle.set_position({3, 1, 2});
       },
       true},
      {"parent turned in the world", [&] { middle.set_rotation(Quat::yaw(-60)); }, true},
      {"a new parent", [&] { leaf.set_parent(&other); }, true},
      {"the new parent moved",
       [&] {
         other.set_local_position({0, 8, 0});
       },
       true},
      {"the old parent moved",
       [&] {
         middle.set_local_position({5, 5, 5});
       },
       false},
      {"the same parent again", [&] { leaf.set_parent(&other); }, false},
      {"no parent", [&] { leaf.set_parent(nullptr); }, true},
      {"a parent, keeping the world pose", [&] { leaf.set_parent(&middle, true); }, true},
  };
  auto same = [](auto a, auto b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = leaf.transform_stamp();
    c.change();
    EXPECT_EQ(leaf.transform_stamp() != before, c.changes);
    // Worked out afresh, up the tree, without any kept value.
    Quat rotation = leaf.local_rotation();
    Vec3 scale = leaf.local_scale();
    for (const Object* p = leaf.parent(); p != nullptr; p = p->parent()) {
      rotation = p->local_rotation() * rotation;
      scale = {scale.x * p->local_scale().x, scale.y * p->local_scale().y,
               scale.z * p->local_scale().z};
    }
    const Vec3 position = leaf.transform_point({});
    EXPECT_TRUE(same(leaf.position(), position));
    EXPECT_TRUE(same(leaf.rotation(), rotation));
    EXPECT_TRUE(same(leaf.lossy_scale(), scale));
  }
}

// A stamp read on the leaf alone makes the objects above it current too, so
// that a change above them later still reaches the leaf.
TEST_F(ObjectTransformTest, StampReadBelowAChangeStillSeesTheNextChange) {
  root.set_local_position({1, 0, 0});
  const std::uint64_t first = leaf.transform_stamp();
  middle.set_local_position({0, 0, 2});
  const std::uint64_t second = leaf.transform_stamp();
  EXPECT_NE(second, first);
  root.set_local_position({2, 0, 0});
  EXPECT_NE(leaf.transform_stamp(), second);
  expect_near(leaf.position(), {3, 0, 2});
  // Stamps of different objects are never alike.
  EXPECT_NE(middle.transform_stamp(), leaf.transform_stamp());
  EXPECT_NE(root.transform_stamp(), middle.transform_stamp());
}

// Being active in the hierarchy is kept too: it must follow every switch of
// the leaf or an object above it and every change of parent, as must the
// count of activations up the tree that physics keys contacts by.
TEST_F(ObjectTransformTest, ActivityFollowsEverySwitchAndChangeOfParent) {
  Object& other = world.create("Other");
  other.set_active(false);
  struct Change {
    const char* what;
    std::function<void()> change;
    bool active;
  };
  const Change changes[] = {
      {"grandparent off", [&] { root.set_active(false); }, false},
      {"grandparent off again", [&] { root.set_active(false); }, false},
      {"grandparent on", [&] { root.set_active(true); }, true},
      {"parent off", [&] { middle.set_active(false); }, false},
      {"leaf off under it", [&] { leaf.set_active(false); }, false},
      {"parent on, leaf still off", [&] { middle.set_active(true); }, false},
      {"grandparent off over it", [&] { root.set_active(false); }, false},
      {"grandparent on over it", [&] { root.set_active(true); }, false},
      {"leaf on", [&] { leaf.set_active(true); }, true},
      {"under an inactive parent", [&] { leaf.set_parent(&other); }, false},
      {"that parent on", [&] { other.set_active(true); }, true},
      {"the old parent off", [&] { middle.set_active(false); }, true},
      {"back under the old parent", [&] { leaf.set_parent(&middle); }, false},
      {"no parent", [&] { leaf.set_parent(nullptr); }, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    // Worked out afresh, up the tree.
    bool active = true;
    std::uint32_t activations = 0;
    for (const Object* o = &leaf; o != nullptr; o = o->parent()) {
      active = active && o->active_self();
      activations += o->activation_count();
    }
    ASSERT_EQ(active, c.active);
    EXPECT_EQ(leaf.active_in_hierarchy(), c.active);
    EXPECT_EQ(leaf.hierarchy_activations(), activations);
  }
  // Turning an ancestor off and on again moves the count on by one.
  leaf.set_parent(&root);
  const std::uint32_t before = leaf.hierarchy_activations();
  root.set_active(false);
  EXPECT_FALSE(leaf.active_in_hierarchy());
  root.set_active(true);
  EXPECT_TRUE(leaf.active_in_hierarchy());
  EXPECT_EQ(leaf.hierarchy_activations(), before + 1);
}

}  // namespace
}  // namespace vx
