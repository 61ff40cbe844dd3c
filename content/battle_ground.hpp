#pragma once
// The battle ground: a 40 by 40 field in four quadrants, scenery that blocks
// walking and sight, the spawn points of each quadrant and the Drovak
// templates of each quadrant, wired into the battle controller.

namespace vx {

class Object;
class GameController;

// Builds the ground under `parent`, fills the controller's spawn points and
// Drovak template lists, and bakes the navigation grid.
void build_battle_ground(Object& parent, GameController& controller);

}  // namespace vx
