#pragma once
// A pickup that heals the trooper at once by `Healthval` points (never above
// full health). It is used up even when it heals nothing: at full health,
// while the trooper cannot be hit, or after the battle has ended.

#include <string>

#include "platform/behaviour.hpp"

namespace vx {

class PowerUpHealth : public Behaviour {
 public:
  int Healthval = 0;
  std::string thesound;

  void trigger_entered(Collider& other) override;
  const Operations& operations() const override;
};

}  // namespace vx
