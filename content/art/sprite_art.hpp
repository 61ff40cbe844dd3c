#pragma once
// Drawing descriptions of the interface's sprites: each sprite is a list of
// flat shapes in its own box (0 .. 1 on both axes, y down), painted in
// order; a shape of a fully clear colour cuts a hole in what is below. The
// front end rasterises them once; the game names sprites only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace vx::art {

struct Shape {
  enum class Kind { circle, ring, rect, polygon, line };
  Kind kind = Kind::rect;
  // circle, ring: centre; rect: top-left and bottom-right; polygon: corners;
  // line: the two ends.
  std::vector<Vec2> points;
  float radius = 0;  // circle, ring: radius; rect: corner radius; line: half width
  float width = 0;   // ring: thickness
  Color color{1, 1, 1, 1};
};

struct Sprite {
  std::string name;
  std::vector<Shape> shapes;
};

// Every sprite of the game, by name.
const std::vector<Sprite>& sprites();
// The sprite with that name, or null.
const Sprite* find_sprite(std::string_view name);

}  // namespace vx::art
