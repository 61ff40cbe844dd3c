#pragma once
// Gives the thumbsticks of the touch-controls overlays the player's dead
// zone, and the shooting stick (the one on the shooting side) the player's
// sensitivity. Sits on the battle's overlay, so every battle starts tuned;
// the settings panel calls `apply_stick_settings` again on every change.

#include "platform/behaviour.hpp"

namespace vx {

class World;

void apply_stick_settings(World& world);

class StickTuning : public Behaviour {
 public:
  void start() override;
  const Operations& operations() const override;
};

}  // namespace vx
