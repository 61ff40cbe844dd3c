#pragma once
// The power-up pickups of the battle zone: the seven pickup templates, the
// two kinds of generators that make them, and where the designers put both
// on the battle ground.

#include "platform/prefab.hpp"

namespace vx {

class Object;

// Pickup templates: tag "PowerUp", a trigger volume and one pickup behaviour.
Prefab health_pickup();         // heals at once
Prefab health_charge_pickup();  // one health charge
Prefab shield_pickup();
Prefab speed_pickup();
Prefab laser_pickup();
Prefab rocket_pickup();
Prefab ghost_pickup();

// Places the pickups lying in the zone from the start (at the top level)
// and the generators (under the battle screen's root).
void build_pickups(Object& root);

}  // namespace vx
