/*
 * Registers the inherited GeneratePowerUp under the class name HealthGenerator, in a static table.
 */
#include "powerups/health_generator.hpp"

namespace vx {

const Operations& HealthGenerator::operations() const {
  static const Operations ops = operations_named<HealthGenerator>("HealthGenerator");
  return ops;
}

}  // namespace vx
