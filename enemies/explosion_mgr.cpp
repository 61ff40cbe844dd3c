/*
 * Schedules the blast's destruction at start and widens its collider by a time-scaled step per
 * frame, skipping growth when the duration would divide by zero.
 */
#include "enemies/explosion_mgr.hpp"

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/world.hpp"

namespace vx {

void ExplosionMgr::start() { world().destroy(object(), explosiontime); }

void ExplosionMgr::update() {
  if (explosiontime <= 0) return;
  if (Collider* sphere = object().get<Collider>())
    sphere->radius += explosionrange / explosiontime * world().time().delta;
}

}  // namespace vx
