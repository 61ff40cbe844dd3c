#pragma once
// The generator of power-up pickups: a pickup generator under the name the
// content binds for it.

#include "powerups/pickup_generator.hpp"

namespace vx {

class PowerUpGenerator : public PickupGenerator {
 public:
  const Operations& operations() const override;
};

}  // namespace vx
