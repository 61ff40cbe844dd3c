// How the trooper moves, turns and sets its walking animation in each
// physics step. Far view (livecamera 1): the input steers in world
// directions. Close view: the stick's vertical pushes along the trooper's
// facing and its horizontal turns it.
#include <cmath>

#include "platform/portable_math.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

constexpr float kHalfTurn = 3.1416f;
constexpr float kFarSpeedFactor = 1.17f;
constexpr float kCloseTurnFactor = 1.6f;
constexpr float kCloseTurnDeadZone = 0.2f;

// The far view's heading for keys, tested in this order; false when no row
// matches.
bool key_heading(float h, float v, float& heading) {
  if (h > 0 && v == 0) {
    heading = 90;
  } else if (h < 0 && v == 0) {
    heading = 270;
  } else if (h == 0 && v > 0) {
    heading = 0;
  } else if (h == 0 && v < 0) {
    heading = 180;
  } else if (h < 0 && v < 0) {
    heading = 225;
  } else if (h > 0 && v < 0) {
    heading = 135;
  } else if (h < 0 && v > 0) {
    heading = 315;
  } else if (h > 0 && v > 0) {
    heading = 45;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void PlayerController::Move(float h, float v) {
  const float dt = world().time().delta;
  const int view = TheVariables::livecamera;
  if (view == 1) {
    movement = Vec3{h, 0, v}.normalized();
    movement = movement * (speed * kFarSpeedFactor * dt);
    // Every such step moves the body, also by a zero step.
    if (Body* body = playerRigidbody.get()) {
      body->move_position(object().position() + movement);
    } else {
      log_once(kNoBody, "no physics body; the trooper is moved directly");
      object().set_position(object().position() + movement);
    }
    return;
  }
  if (view != 2) return;
  if (controltype == 1) {
    MoveForward = -(speed * v * dt * move_magnitude());
  } else if (controltype == 2) {
    MoveForward = -(speed * v * dt);
  } else {
    return;
  }
  object().translate_local({0, 0, MoveForward});
}

void PlayerController::Turning(float h, float v, float /*h2*/, float /*v2*/) {
  const float dt = world().time().delta;
  if (TheVariables::livecamera == 1) {
    float heading = 0;
    if (move_magnitude() > 0) {
      anglemove = portable::atan2(v, h) * (-180) / kHalfTurn + 90;
      heading = anglemove;
    } else if (!key_heading(h, v, heading)) {
      return;
    }
    object().set_rotation(Quat::euler(oldrot.x, heading, oldrot.z));
    return;
  }
  if (move_magnitude() > controlthreshold) {
    anglemove = object().euler_angles().y;
    float k;
    if (h >= kCloseTurnDeadZone) {
      k = -kCloseTurnFactor;
    } else if (h <= -kCloseTurnDeadZone) {
      k = kCloseTurnFactor;
    } else {
      return;
    }
    float turn = dt * degreesPerSecond * move_magnitude() * (std::fabs(move_direction().x) * k);
    object().set_rotation(Quat::yaw(anglemove + turn));
  } else if (controltype == 2) {
    anglemove = object().euler_angles().y;
    if (h > 0) {
      object().set_rotation(Quat::yaw(anglemove - dt * degreesPerSecond));
    } else if (h < 0) {
      object().set_rotation(Quat::yaw(anglemove + dt * degreesPerSecond));
    }
  }
}

void PlayerController::Animating(float h, float v, float h2, float /*v2*/) {
  bool walking = h != 0 || v != 0 || h2 != 0;
  playerstatus = walking ? 2 : 1;
  if (Animator* a = anim.get()) a->set_bool("IsWalking", walking);

  bool back = false;
  if (TheVariables::livecamera == 2) {
    back = v > 0;
  } else if (shoot_magnitude() != 0) {
    anglediff = std::fmod(anglemove - angleshoot + 180 + 360, 360.0f) - 180;
    back = anglediff > 90 || anglediff < -90;
  }
  if (Animator* a = anim.get()) a->set_bool("IsWalkBack", back);
  iswalkingback = back;
}

}  // namespace vx
