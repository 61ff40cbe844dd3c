#pragma once
// The Drovak templates of the battle: each quadrant's list in type order
// (element k is the template of type number k + 1), with the designers'
// values of each type.

#include <vector>

#include "platform/prefab.hpp"

namespace vx {

// What the designers tune per Drovak type.
struct DrovakDesign {
  const char* name;
  int id;  // type number: 1-based place in its quadrant's list
  int zone;
  float minX, maxX, minZ, maxZ;  // zone rectangle
  float speed;
  float firerate;
  int health;
  int look;  // 0 grunt, 1 scout, 2 heavy: the parts it is built of
};

// The designs of quadrant 1..4, in type order.
std::vector<DrovakDesign> drovak_designs(int quadrant);
Prefab drovak_template(const DrovakDesign& design);
// The templates of quadrant 1..4, in type order.
std::vector<Prefab> drovak_templates(int quadrant);

}  // namespace vx
