#include "powerups/pickup_spawn.hpp"

#include "platform/log.hpp"
#include "platform/world.hpp"

namespace vx {

Object* spawn_pickup(Object& generator, const std::vector<Prefab>& templates) {
  if (templates.empty()) {
    log::warning("pickup generator " + generator.name + " has no pickups to make");
    return nullptr;
  }
  World& world = generator.world();
  // Every template of the list can come up, the last one too.
  int index = world.random().range(0, static_cast<int>(templates.size()));
  return &world.instantiate(templates[static_cast<std::size_t>(index)], generator.position(),
                            generator.rotation());
}

}  // namespace vx
