#pragma once
// The battle screen template: the battle ground, the battle controller with
// its designers' values, the pooler, the cameras and maps, the HUD, the
// battle popup and the touch-controls overlay.

#include "platform/prefab.hpp"

namespace vx {

// Tagged "Game".
Prefab game_screen();

}  // namespace vx
