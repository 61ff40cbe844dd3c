#pragma once
// How a generator makes a pickup: one template of its list, drawn
// uniformly, copied at the generator's pose at the top level of the scene.
// Shared by the two generator behaviours.

#include <vector>

#include "platform/prefab.hpp"

namespace vx {

class Object;

// The copy made, or null (and one warning) when the list is empty.
Object* spawn_pickup(Object& generator, const std::vector<Prefab>& templates);

}  // namespace vx
