/*
 * Keeps copies of a template in a list for reuse: `fill` stocks it with inactive copies, `request`
 * returns the first free one or may grow the list, and both create through `add_copy`. The caller
 * activates what it gets; until then the next request returns the same copy.
 */
#include "trooper/object_pool.hpp"

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx::pool {

Object* add_copy(Behaviour& pool, const Prefab& prefab, std::vector<ObjectRef>& copies) {
  // Climbs to the topmost ancestor, so the copies go when that screen is destroyed; null for a
  // pool at the top level.
  Object* holder = pool.object().parent();
  while (holder != nullptr && holder->parent() != nullptr) holder = holder->parent();
  Object& copy = pool.world().instantiate(prefab, prefab.position, prefab.rotation, holder);
  copy.set_active(false);
  copies.emplace_back(copy);
  return &copy;
}

Object* request(Behaviour& pool, const Prefab& prefab, std::vector<ObjectRef>& copies, bool grow,
                bool& logged) {
  // The length is read anew at every entry.
  for (std::size_t i = 0; i < copies.size(); ++i) {
    Object* copy = copies[i].get();
    // A copy under a switched-off parent counts as free too.
    if (copy != nullptr && !copy->active_in_hierarchy()) return copy;
  }
  if (grow) return add_copy(pool, prefab, copies);
  if (!logged) {
    logged = true;
    log::warning(pool.class_name() + " on " + pool.object().name +
                 ": every copy is busy and growth is off; the request gets nothing");
  }
  return nullptr;
}

void fill(Behaviour& pool, const Prefab& prefab, std::vector<ObjectRef>& copies, int amount) {
  for (int made = 0; made < amount; ++made) add_copy(pool, prefab, copies);
}

}  // namespace vx::pool
