/*
 * Forwards each press to the trooper's controller, keeping no state of its own.
 */
#include "battle/trooper_moves.hpp"

#include "platform/world.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

// Looked up at every press, since LoadPlayer replaces the trooper and a kept pointer could outlive
// it; null, when no tagged object or controller exists, drops the press.
PlayerController* trooper_on_field(World& world) {
  Object* player = world.find_with_tag("Player");
  return player != nullptr ? player->get<PlayerController>() : nullptr;
}

}  // namespace

const Operations& TrooperMoves::operations() const {
  static const Operations ops = Operations::of<TrooperMoves>(
      "TrooperMoves", {{"Jumping", &TrooperMoves::Jumping}, {"Rolling", &TrooperMoves::Rolling}});
  return ops;
}

void TrooperMoves::Jumping() {
  if (PlayerController* trooper = trooper_on_field(world())) trooper->Jumping();
}

void TrooperMoves::Rolling() {
  if (PlayerController* trooper = trooper_on_field(world())) trooper->RollForward();
}

}  // namespace vx
