/*
 * Looks up the armour, trim and visor colours of a trooper in a fixed table of eight rows, one row
 * per roster index.
 */
#include "content/menu_figures.hpp"

#include <array>
#include <string>

#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {}  // namespace

FigureColors roster_colors(int roster_index) {
  static const std::array<FigureColors, 8> colors = {{
      {{0.25f, 0.4f, 0.7f, 1}, {0.9f, 0.8f, 0.2f, 1}, {0.2f, 0.9f, 1, 1}},
      {{0.7f, 0.25f, 0.3f, 1}, {0.95f, 0.95f, 0.95f, 1}, {1, 0.6f, 0.2f, 1}},
      {{0.3f, 0.55f, 0.3f, 1}, {0.3f, 0.2f, 0.1f, 1}, {0.6f, 1, 0.4f, 1}},
      {{0.55f, 0.3f, 0.65f, 1}, {0.9f, 0.9f, 0.4f, 1}, {1, 0.4f, 0.9f, 1}},
      {{0.8f, 0.55f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}},
      {{0.2f, 0.6f, 0.65f, 1}, {0.9f, 0.5f, 0.2f, 1}, {1, 1, 0.5f, 1}},
      {{0.45f, 0.45f, 0.5f, 1}, {0.8f, 0.2f, 0.2f, 1}, {0.9f, 0.2f, 0.2f, 1}},
      {{0.9f, 0.85f, 0.8f, 1}, {0.2f, 0.35f, 0.7f, 1}, {0.2f, 0.5f, 1, 1}},
  }};
  // The remainder keeps the row inside the table: 9 gives row 1, and -1, which the cast turns into
  // the largest unsigned value, gives row 7.
  return colors[static_cast<std::size_t>(roster_index) % colors.size()];
}

}  // namespace vx
