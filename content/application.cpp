/*
 * Sets the store, then registers the scenes, and only then loads the entrance scene.
 */
#include "content/application.hpp"

#include "content/screens.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx {

void start_application(World& world, Store& store) {
  world.set_store(&store);
  register_scenes(world);
  world.load_scene(kEntranceScene);
}

}  // namespace vx
