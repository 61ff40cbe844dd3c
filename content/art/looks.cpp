/*
 * Holds the fixed tables of trooper and Drovak looks and hands out references into them. Trooper
 * looks are joined at start-up from the roster's colours and the local shape table, while Drovak
 * looks are written out in full. Both lookups wrap their number, so they stay inside the tables.
 */
#include "content/art/looks.hpp"

#include <array>

#include "content/menu_figures.hpp"

namespace vx::art {
namespace {

constexpr Color kSkin{0.86f, 0.68f, 0.55f, 1};
constexpr Color kDarkSkin{0.55f, 0.38f, 0.27f, 1};

// The colours are the roster's own (the menus' figures wear them too); the
// helmet, pack and pads tell the troopers apart by shape as well.
struct Shape {
  Helmet helmet;
  bool backpack;
  bool shoulder_pads;
  bool dark_skin;
};
// Row i is paired with roster colour i, so the order of rows matters.
constexpr std::array<Shape, 8> kShapes = {{
    {Helmet::round, true, false, false},
    {Helmet::crest, false, true, true},
    {Helmet::antenna, true, true, false},
    {Helmet::visor, false, false, true},
    {Helmet::horns, true, false, false},
    {Helmet::cap, false, true, true},
    {Helmet::dome, true, true, false},
    {Helmet::hood, false, false, true},
}};

std::array<TrooperLook, 8> make_troopers() {
  std::array<TrooperLook, 8> all{};
  for (std::size_t i = 0; i < all.size(); ++i) {
    FigureColors c = roster_colors(static_cast<int>(i));
    const Shape& s = kShapes[i];
    all[i] = {c.armour, c.trim,     c.visor,        s.dark_skin ? kDarkSkin : kSkin,
              s.helmet, s.backpack, s.shoulder_pads};
  }
  return all;
}

// Filled during static initialisation by a call into another source file, so roster_colors() must
// not rely on a table there that is itself filled at start-up.
const std::array<TrooperLook, 8> kTroopers = make_troopers();

const std::array<DrovakLook, 4> kDrovaks = {{
    {{0.55f, 0.16f, 0.12f, 1},
     {0.25f, 0.25f, 0.28f, 1},
     {1, 0.85f, 0.2f, 1},
     DrovakFrame::walker,
     1.7f},
    {{0.3f, 0.32f, 0.36f, 1},
     {0.85f, 0.45f, 0.1f, 1},
     {1, 0.2f, 0.2f, 1},
     DrovakFrame::spider,
     1.1f},
    {{0.2f, 0.36f, 0.3f, 1},
     {0.75f, 0.75f, 0.7f, 1},
     {0.3f, 1, 0.5f, 1},
     DrovakFrame::sentinel,
     2.1f},
    {{0.42f, 0.3f, 0.55f, 1},
     {0.15f, 0.15f, 0.2f, 1},
     {0.3f, 0.8f, 1, 1},
     DrovakFrame::drone,
     1.5f},
}};

// The remainder of a negative number is negative in C++, hence the second step: wrap(-1, 8) gives
// -1 + 8 = 7.
int wrap(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

const TrooperLook& trooper_look(int roster_index) {
  return kTroopers[static_cast<std::size_t>(wrap(roster_index, 8))];
}

// Type 1 is row 0; type 5 wraps back to row 0 and type 0 to row 3.
const DrovakLook& drovak_look(int type) {
  return kDrovaks[static_cast<std::size_t>(wrap(type - 1, 4))];
}

}  // namespace vx::art
