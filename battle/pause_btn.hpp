#pragma once
// The battle's pause button: asks the battle controller to pause a running
// battle or to resume a paused one.

#include "platform/behaviour.hpp"

namespace vx {

class PauseBtn : public Behaviour {
 public:
  const Operations& operations() const override;
  void PausingGame();
};

}  // namespace vx
