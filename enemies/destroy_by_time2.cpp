/*
 * Arms a delayed call that deactivates the object but keeps it for reuse; nothing here starts the
 * timer, so whoever activates the object calls `turnoff`.
 */
#include "enemies/destroy_by_time2.hpp"

#include "platform/object.hpp"

namespace vx {

const Operations& DestroyByTime2::operations() const {
  static const Operations ops = Operations::of<DestroyByTime2>(
      "DestroyByTime2",
      {{"turnoff", &DestroyByTime2::turnoff}, {"disableobject", &DestroyByTime2::disableobject}});
  return ops;
}

void DestroyByTime2::turnoff() { invoke("disableobject", lifetime); }

void DestroyByTime2::disableobject() { object().set_active(false); }

}  // namespace vx
