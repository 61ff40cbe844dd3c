#pragma once
// Simple standing figures for the menus: a body, a head and a gun in the
// colours of one of the eight troopers of the roster.

#include "platform/math.hpp"

namespace vx {

class Object;

struct FigureColors {
  Color armour;
  Color trim;
  Color visor;
};

// The colours of roster index 0..7.
FigureColors roster_colors(int roster_index);

// Adds the parts of a figure under `root` (which stands on the ground).
void add_figure_parts(Object& root, const FigureColors& colors);

}  // namespace vx
