#pragma once
// Which on-screen thumbstick moves the trooper and which one fires, decided
// here once for everyone who asks: the trooper, the battle controller, the
// quick guide, and the front ends and scripts that hold a stick.

#include <string_view>

namespace vx {

inline constexpr std::string_view kLeftThumbStick = "LeftThumbStick";
inline constexpr std::string_view kRightThumbStick = "RightThumbStick";

struct ThumbstickRoles {
  bool right_shoots = true;  // the right-hand stick fires
  std::string_view move;     // the name of the stick that moves
  std::string_view shoot;    // the name of the stick that fires
};

// For a shooting side (`TheVariables::shotside`): "R" fires with the
// right-hand stick and moves with the left one; any other value is the
// reverse.
ThumbstickRoles thumbstick_roles(std::string_view shotside);

}  // namespace vx
