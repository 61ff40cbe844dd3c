/*
 * Makes pickups at the generator's own pose. The first comes straight from start; later ones are
 * scheduled by name whenever an object tagged Player enters the trigger.
 */
#include "powerups/pickup_generator.hpp"

#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/world.hpp"

namespace vx {

void PickupGenerator::start() { GeneratePowerUp(); }

void PickupGenerator::trigger_entered(Collider& other) {
  // The string must match the key registered in operations_named.
  if (other.object().tag == "Player") invoke("GeneratePowerUp", checktime);
}

void PickupGenerator::GeneratePowerUp() {
  Object& generator = object();
  if (PowerUps.empty()) {
    log::warning("pickup generator " + generator.name + " has no pickups to make");
    return;
  }
  World& world = generator.world();
  // Every template of the list can come up, the last one too.
  int index = world.random().range(0, static_cast<int>(PowerUps.size()));
  // With three templates, range(0, 3) gives 0, 1 or 2.
  world.instantiate(PowerUps[static_cast<std::size_t>(index)], generator.position(),
                    generator.rotation());
}

}  // namespace vx
