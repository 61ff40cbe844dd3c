#pragma once
// The five screen templates and the two engine scenes of the application.

#include "content/author_screen.hpp"
#include "content/intro_screen.hpp"
#include "content/main_screen.hpp"
#include "content/pregame_screen.hpp"
#include "platform/prefab.hpp"

namespace vx {

class World;

Prefab game_screen();

inline constexpr const char* kEntranceScene = "Entrance";

// Registers the entrance scene and the application scene "Vantorix".
void register_scenes(World& world);

}  // namespace vx
