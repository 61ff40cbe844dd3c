#pragma once
// The colours of the eight troopers of the roster, shared by every figure
// that shows them.

#include "platform/math.hpp"

namespace vx {

struct FigureColors {
  Color armour;
  Color trim;
  Color visor;
};

// The colours of roster index 0..7.
FigureColors roster_colors(int roster_index);

}  // namespace vx
