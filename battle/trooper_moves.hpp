#pragma once
// The HUD's jump and roll buttons until the power-ups take them over: they
// hand the press to the trooper now on the field.

#include "platform/behaviour.hpp"

namespace vx {

class TrooperMoves : public Behaviour {
 public:
  const Operations& operations() const override;
  void Jumping();
  void Rolling();
};

}  // namespace vx
