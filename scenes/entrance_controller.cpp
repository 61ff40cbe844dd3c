/*
 * Schedules CloseEntrance by the name registered in operations, so that string and the one given
 * to invoke must stay the same.
 */
#include "scenes/entrance_controller.hpp"

#include "platform/world.hpp"

namespace vx {

const Operations& EntranceController::operations() const {
  static const Operations ops = Operations::of<EntranceController>(
      "EntranceController", {{"CloseEntrance", &EntranceController::CloseEntrance}});
  return ops;
}

void EntranceController::start() { invoke("CloseEntrance", 1.0); }

void EntranceController::CloseEntrance() { world().load_scene(kApplicationScene); }

}  // namespace vx
