#pragma once
// A fixed spot of the battle zone that makes power-up pickups: one
// when the battle screen starts, and one more `checktime` seconds after
// every time the trooper walks into its trigger volume (no limit, and no
// check for a pickup already lying there). Which pickups it may make is the
// designers' list.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/prefab.hpp"

namespace vx {

class PowerUpGenerator : public Behaviour {
 public:
  std::vector<Prefab> PowerUps;
  float checktime = 0;

  void start() override;
  void trigger_entered(Collider& other) override;
  const Operations& operations() const override;

  void GeneratePowerUp();
};

}  // namespace vx
