#pragma once
// Builders of the figures that stand on the battle ground: the eight
// troopers and the Drovak types, made of procedural meshes. Limbs carry
// their limb hint so the renderer swings them in the poses; every part of a
// trooper fades with the cloak worn by its body.

#include <memory>

#include "platform/math.hpp"

namespace vx {
class Object;
struct Material;
}  // namespace vx

namespace vx::art {

struct TrooperFigure {
  Object* body = nullptr;     // carries the body material (the cloak replaces it)
  Object* gun = nullptr;      // carries the gun material
  Object* headset = nullptr;  // hidden while cloaked
  Object* muzzle_walk = nullptr;
  Object* muzzle_stand = nullptr;
  std::shared_ptr<Material> body_material;
};

// Under `root`, feet at its origin, facing +z, about 1.8 high.
TrooperFigure build_trooper_figure(Object& root, int roster_index);

struct DrovakFigure {
  Object* model = nullptr;
  Object* muzzle = nullptr;
};

// Under `root`, feet at its origin, facing +z. `type` is the Drovak type number.
DrovakFigure build_drovak_figure(Object& root, int type);

}  // namespace vx::art
