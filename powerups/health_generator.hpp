#pragma once
// The generator of health pickups: a pickup generator under the name the
// content binds for it.

#include "powerups/pickup_generator.hpp"

namespace vx {

class HealthGenerator : public PickupGenerator {
 public:
  const Operations& operations() const override;
};

}  // namespace vx
