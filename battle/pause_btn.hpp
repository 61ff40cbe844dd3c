#pragma once
// The battle's pause button: asks the battle controller to pause a running
// battle or to resume a paused one.

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace vx {

class GameController;

class PauseBtn : public Behaviour {
 public:
  const Operations& operations() const override;
  // Finds the battle controller of the screen, once.
  void created() override;
  void PausingGame();

 private:
  Ref<GameController> controller_;
};

}  // namespace vx
