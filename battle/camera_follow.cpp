/*
 * Attaching places the camera and records its offset; each fixed step then closes part of the gap
 * to trooper plus offset.
 */
#include "battle/camera_follow.hpp"

#include <algorithm>

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {

const Operations& CameraFollow::operations() const {
  static const Operations ops = Operations::of<CameraFollow>(
      "CameraFollow", {{"AttachedToPlayer", &CameraFollow::AttachedToPlayer}});
  return ops;
}

void CameraFollow::AttachedToPlayer() {
  Object* trooper = world().find_with_tag("Player");
  target = ObjectRef(trooper);
  if (trooper == nullptr) return;
  const Vec3 at = trooper->position();
  object().set_position(at + Vec3{extraX, extraY, extraZ});
  offset = object().position() - at;
}

void CameraFollow::fixed_update() {
  Object* trooper = target.get();
  if (trooper == nullptr) return;
  const Vec3 goal = trooper->position() + offset;
  // At smoothing 1.75 and a 0.02 s step, t is 0.035. The clamp keeps a long step from overshooting
  // the goal.
  const float t = std::clamp(smoothing * world().time().fixed_delta, 0.0f, 1.0f);
  object().set_position(lerp(object().position(), goal, t));
}

}  // namespace vx
