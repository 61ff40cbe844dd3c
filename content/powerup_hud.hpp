#pragma once
// The battle HUD's power-up part: the six power-up buttons along the bottom,
// each showing its charges, and the power-up behaviour on the canvas that
// answers them and the jump and roll buttons, with its designers' values.

namespace vx {

class Object;

// Builds the buttons under `canvas` (the scene object "Canvas") and puts
// the power-up behaviour on it.
void build_power_up_hud(Object& canvas);

}  // namespace vx
