#include "powerups/health_generator.hpp"

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "powerups/pickup_spawn.hpp"

namespace vx {

const Operations& HealthGenerator::operations() const {
  static const Operations ops = Operations::of<HealthGenerator>(
      "HealthGenerator", {{"GeneratePowerUp", &HealthGenerator::GeneratePowerUp}});
  return ops;
}

void HealthGenerator::start() { GeneratePowerUp(); }

void HealthGenerator::trigger_entered(Collider& other) {
  if (other.object().tag == "Player") invoke("GeneratePowerUp", checktime);
}

void HealthGenerator::GeneratePowerUp() { spawn_pickup(object(), PowerUps); }

}  // namespace vx
