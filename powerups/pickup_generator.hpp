#pragma once
// A fixed spot of the battle zone that makes pickups: one when the battle
// screen starts, and one more `checktime` seconds after every time the
// trooper walks into its trigger volume (no limit, and no check for a pickup
// already lying there). Which pickups it may make is the designers' list;
// each one is drawn uniformly from it and copied at the generator's pose at
// the top level of the scene. The health and the power-up generators are
// this behaviour under the two names the content binds.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/prefab.hpp"

namespace vx {

class PickupGenerator : public Behaviour {
 public:
  std::vector<Prefab> PowerUps;
  float checktime = 0;

  void start() override;
  void trigger_entered(Collider& other) override;

  // Makes one pickup of the list (none, and one warning, when it is empty).
  void GeneratePowerUp();

 protected:
  // The operations of a generator class, under its own name.
  template <class Generator>
  static Operations operations_named(const char* class_name) {
    return Operations::of<Generator>(class_name,
                                     {{"GeneratePowerUp", &Generator::GeneratePowerUp}});
  }
};

}  // namespace vx
