/*
 * Matches "R" exactly, so a lowercase "r" puts firing on the left stick.
 */
#include "state/thumbstick_roles.hpp"

namespace vx {

ThumbstickRoles thumbstick_roles(std::string_view shotside) {
  const bool right_shoots = shotside == "R";
  return {right_shoots, right_shoots ? kLeftThumbStick : kRightThumbStick,
          right_shoots ? kRightThumbStick : kLeftThumbStick};
}

}  // namespace vx
