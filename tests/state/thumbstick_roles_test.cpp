// One rule names the moving and the shooting thumbstick for a shooting side.
#include "state/thumbstick_roles.hpp"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(ThumbstickRolesTest, TheRightHandFiresOnlyForR) {
  struct Case {
    const char* shotside;
    bool right_shoots;
    std::string_view move, shoot;
  } cases[] = {
      {"R", true, "LeftThumbStick", "RightThumbStick"},
      {"L", false, "RightThumbStick", "LeftThumbStick"},
      // A stored value the game does not know (or none) is not "R".
      {"", false, "RightThumbStick", "LeftThumbStick"},
      {"r", false, "RightThumbStick", "LeftThumbStick"},
  };
  for (const Case& c : cases) {
    const ThumbstickRoles roles = thumbstick_roles(c.shotside);
    EXPECT_EQ(roles.right_shoots, c.right_shoots) << c.shotside;
    EXPECT_EQ(roles.move, c.move) << c.shotside;
    EXPECT_EQ(roles.shoot, c.shoot) << c.shotside;
  }
}

}  // namespace
}  // namespace vx
