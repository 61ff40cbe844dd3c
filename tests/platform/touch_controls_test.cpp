// The touch overlay registers itself with the UI system, and hands out its
// sticks as handles that survive a growing list and read as empty once the
// overlay is gone.
#include "platform/touch_controls.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(TouchControlsTest, AStickHandleOutlivesAGrowingListAndNotItsOverlay) {
  World world{1};
  Object& o = world.create("TouchControls");
  auto& overlay = o.add<TouchControls>();
  ThumbstickRef left = overlay.add_stick("LeftThumbStick", {0, 0, 640, 720});
  // Enough sticks to move the list to new storage more than once.
  for (int i = 0; i < 40; ++i) overlay.add_stick("Extra" + std::to_string(i), {});
  ASSERT_TRUE(left);
  EXPECT_EQ(left->name, "LeftThumbStick");
  EXPECT_EQ(left, overlay.thumbstick("LeftThumbStick"));
  left->hold({0, 1});
  EXPECT_FLOAT_EQ(overlay.thumbstick("LeftThumbStick")->magnitude(), 1);
  EXPECT_FALSE(overlay.thumbstick("NoSuchStick"));

  world.destroy(o);
  EXPECT_FALSE(left) << "the overlay is gone";
  EXPECT_EQ(left.get(), nullptr);
}

TEST(TouchControlsTest, TheLatestOverlayIsRegisteredAndTakesThePresses) {
  World world{1};
  EXPECT_EQ(world.ui().overlay(), nullptr);
  Object& first = world.create("First");
  first.add<TouchControls>();
  Object& second = world.create("TouchControls");
  auto& overlay = second.add<TouchControls>();
  overlay.add_stick("LeftThumbStick", {0, 0, 640, 720});
  EXPECT_EQ(world.ui().overlay(), &overlay) << "the one made last";

  world.input().set_touch(1, {100, 400}, true);
  world.step(kFrame);
  EXPECT_FALSE(overlay.thumbstick("LeftThumbStick")->hidden()) << "the press reached it";
  world.input().set_touch(1, {100, 400}, false);
  world.step(kFrame);
  EXPECT_TRUE(overlay.thumbstick("LeftThumbStick")->hidden());

  second.set_active(false);
  EXPECT_EQ(world.ui().overlay(), nullptr) << "an inactive overlay takes nothing";
  second.set_active(true);
  world.destroy(second);
  EXPECT_EQ(world.ui().overlay(), nullptr) << "a destroyed one neither";
}

TEST(TouchControlsTest, CoversTellsWhetherAPointLiesInAStickArea) {
  World world{1};
  auto& overlay = world.create("TouchControls").add<TouchControls>();
  overlay.add_stick("LeftThumbStick", {0, 360, 640, 360});
  EXPECT_TRUE(overlay.covers({100, 500}));
  EXPECT_FALSE(overlay.covers({100, 100}));
  EXPECT_FALSE(overlay.covers({900, 500}));
}

}  // namespace
}  // namespace vx
