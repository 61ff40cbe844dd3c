#include "powerups/power_up_generator.hpp"

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "powerups/pickup_spawn.hpp"

namespace vx {

const Operations& PowerUpGenerator::operations() const {
  static const Operations ops = Operations::of<PowerUpGenerator>(
      "PowerUpGenerator", {{"GeneratePowerUp", &PowerUpGenerator::GeneratePowerUp}});
  return ops;
}

void PowerUpGenerator::start() { GeneratePowerUp(); }

void PowerUpGenerator::trigger_entered(Collider& other) {
  if (other.object().tag == "Player") invoke("GeneratePowerUp", checktime);
}

void PowerUpGenerator::GeneratePowerUp() { spawn_pickup(object(), PowerUps); }

}  // namespace vx
