#pragma once
// The eight trooper templates of the roster, by roster index: each a copy
// ready to take the battle field, tagged "Player", with its close camera,
// muzzle points, shield and the designers' values of its controller.

#include <vector>

#include "platform/prefab.hpp"

namespace vx {

// The template of roster index 0..7 (taken modulo 8).
Prefab trooper_template(int roster_index);
// All eight, by roster index.
std::vector<Prefab> trooper_templates();

}  // namespace vx
