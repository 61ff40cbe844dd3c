#pragma once
// The pose of an animated figure at a moment, derived from its animation
// controller's parameters: walking, walking back, shooting, reloading, dying,
// celebrating, jumping and rolling. The renderer turns the whole figure by
// `body` and swings the limbs by the angles; the game's state is only read.

#include <string>

#include "platform/math.hpp"

namespace vx {
class Animator;
}

namespace vx::client {

enum class PoseKind { idle, walk, walk_back, shoot, reload, die, celebrate, jump, roll };

struct Pose {
  PoseKind kind = PoseKind::idle;
  Vec3 offset{};        // moves the figure, in its own space
  Vec3 turn_degrees{};  // turns the figure about `pivot` (x pitch, y yaw, z roll)
  Vec3 pivot{0, 0.9f, 0};
  float leg_swing = 0;  // degrees forward of the left leg; the right one mirrors it
  float arm_swing = 0;  // degrees forward of the left arm; the right one mirrors it
  float arm_raise = 0;  // degrees both arms are lifted forward on top of the swing
};

// What the renderer knows besides the controller: the game time now, and
// how long ago the figure's own sound source last started (a trooper's
// shot), negative when it never did.
struct PoseInput {
  double time = 0;
  double seconds_since_sound = -1;
};

Pose derive_pose(const Animator& animator, const PoseInput& input);

}  // namespace vx::client
