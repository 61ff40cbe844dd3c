#pragma once
// The zones of the battle ground: the start zone where every trooper enters
// the field, and two pairs of transport zones that carry the trooper across
// the field between quadrants.

namespace vx {

class GameController;
class Object;

// Builds the zones under `root` and fills the controller's `startzone`.
void build_zones(Object& root, GameController& controller);

}  // namespace vx
