#pragma once
// Starts the application in a world: registers the scenes and opens the
// entrance, which loads the application scene one second later.

#include <cstdint>

namespace vx {

class World;
class Store;

void start_application(World& world, Store& store);

}  // namespace vx
