// World values of a transform are kept between reads: they must follow every
// way a local value above them can change, written field by field or
// through the setters, and a change of parent.
#include <gtest/gtest.h>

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
    middle.local_position = {0, 0, 1};
    leaf.local_position = {1, 0, 0};
    // Read once, so that what follows reads kept values.
    expect_near(leaf.position(), {1, 0, 1});
  }
};

TEST_F(ObjectTransformTest, LeafFollowsFieldsWrittenOnAnyAncestor) {
  root.local_position = {10, 0, 0};
  expect_near(leaf.position(), {11, 0, 1});
  // Turning the root a quarter about the vertical carries the leaf round.
  root.local_rotation = Quat::yaw(90);
  expect_near(leaf.position(), {11, 0, -1});
  expect_near(leaf.forward(), {1, 0, 0});
  root.local_rotation = Quat{};
  middle.local_scale = {2, 2, 2};
  expect_near(leaf.position(), {12, 0, 1});
  expect_near(leaf.lossy_scale(), {2, 2, 2});
  expect_near(leaf.transform_point({0, 1, 0}), {12, 2, 1});
  // Written back to what it was: the values are those of the first state.
  middle.local_scale = {1, 1, 1};
  root.local_position = {};
  expect_near(leaf.position(), {1, 0, 1});
}

TEST_F(ObjectTransformTest, LeafFollowsSettersAndItsOwnFields) {
  middle.set_position({5, 0, 5});
  expect_near(leaf.position(), {6, 0, 5});
  middle.set_rotation(Quat::yaw(180));
  expect_near(leaf.position(), {4, 0, 5});
  expect_near(leaf.rotation() * Vec3{0, 0, 1}, {0, 0, -1});
  leaf.local_position = {0, 0, 2};
  expect_near(leaf.position(), {5, 0, 3});
}

TEST_F(ObjectTransformTest, LeafFollowsAChangeOfParent) {
  Object& other = world.create("Other");
  other.local_position = {0, 7, 0};
  middle.set_parent(&other);
  expect_near(leaf.position(), {1, 7, 1});
  middle.set_parent(nullptr, true);
  expect_near(leaf.position(), {1, 7, 1});
  other.local_position = {};
  expect_near(leaf.position(), {1, 7, 1});
}

TEST_F(ObjectTransformTest, StampMovesOnOnlyWhenSomethingAboveChanged) {
  const std::uint64_t first = leaf.transform_stamp();
  EXPECT_EQ(leaf.transform_stamp(), first);
  root.local_position = root.local_position;  // the same value again
  EXPECT_EQ(leaf.transform_stamp(), first);
  root.local_position = {0, 0, 3};
  const std::uint64_t moved = leaf.transform_stamp();
  EXPECT_NE(moved, first);
  root.local_position = {};  // back, but it is a new state all the same
  EXPECT_NE(leaf.transform_stamp(), moved);
  EXPECT_NE(leaf.transform_stamp(), first);
}

}  // namespace
}  // namespace vx
