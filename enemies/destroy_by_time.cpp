/*
 * Schedules the object's destruction once, with the `lifetime` set at start.
 */
#include "enemies/destroy_by_time.hpp"

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {

void DestroyByTime::start() { world().destroy(object(), lifetime); }

}  // namespace vx
