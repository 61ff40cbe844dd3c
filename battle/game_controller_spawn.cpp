// Spawning as it stands until the Drovaks arrive: the chain of attempts
// keeps its rhythm and spawns nothing yet.
#include "battle/game_controller.hpp"

namespace vx {

void GameController::Spawn() { invoke("Spawn", spawnTime); }

}  // namespace vx
