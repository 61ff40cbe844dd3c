/*
 * Registers the inherited GeneratePowerUp under the class name PowerUpGenerator, in a static
 * table.
 */
#include "powerups/power_up_generator.hpp"

namespace vx {

const Operations& PowerUpGenerator::operations() const {
  static const Operations ops = operations_named<PowerUpGenerator>("PowerUpGenerator");
  return ops;
}

}  // namespace vx
