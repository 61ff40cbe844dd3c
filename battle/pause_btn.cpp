/*
 * Turns a press into a toggle request to the controller found at creation; the battle status
 * itself is not touched here.
 */
#include "battle/pause_btn.hpp"

#include "battle/game_controller.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {

const Operations& PauseBtn::operations() const {
  static const Operations ops =
      Operations::of<PauseBtn>("PauseBtn", {{"PausingGame", &PauseBtn::PausingGame}});
  return ops;
}

void PauseBtn::created() {
  Object* brain = world().find("GameController");
  // Without that object or component the reference stays empty, and presses do nothing.
  controller_ = Ref<GameController>(brain != nullptr ? brain->get<GameController>() : nullptr);
}

void PauseBtn::PausingGame() {
  if (GameController* controller = controller_.get())
    controller->RequestPause(GameController::PauseRequest::toggle);
}

}  // namespace vx
