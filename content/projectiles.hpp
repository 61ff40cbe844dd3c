#pragma once
// Templates of the projectiles and explosions held by the battle's pools.

#include "platform/prefab.hpp"

namespace vx {

Prefab squad_bullet_template();
Prefab squad_laser_template();
Prefab squad_rocket_template();
Prefab marine_bullet_template();
Prefab marine_explosion_template();
Prefab marine_explosion_template2();

}  // namespace vx
