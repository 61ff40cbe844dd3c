/*
 * Draws the portraits, squad frames, cursors, icons and button pieces as lists of simple vector
 * shapes. Points lie in a unit square with y growing downward, and shapes are listed from back to
 * front, so the order of the push_back calls decides what covers what. Small helpers make single
 * shapes, larger ones assemble a kind of sprite, and make_sprites() gathers them into one list.
 * That list is built once on first use and searched by name afterwards.
 */
#include "content/art/sprite_art.hpp"

#include <cmath>

#include "content/art/looks.hpp"

namespace vx::art {
namespace {

using K = Shape::Kind;

// The number after the points has a meaning for each kind: radius for circles and rings, corner
// rounding for rectangles, half the thickness for lines. The one after it is used by rings alone,
// for their width.
Shape circle(Vec2 c, float r, Color col) { return {K::circle, {c}, r, 0, col}; }
Shape ring(Vec2 c, float r, float w, Color col) { return {K::ring, {c}, r, w, col}; }
Shape rect(Vec2 a, Vec2 b, Color col, float corner = 0) {
  return {K::rect, {a, b}, corner, 0, col};
}
Shape poly(std::vector<Vec2> pts, Color col) { return {K::polygon, std::move(pts), 0, 0, col}; }
Shape line(Vec2 a, Vec2 b, float half_width, Color col) {
  return {K::line, {a, b}, half_width, 0, col};
}

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.08f, 0.1f, 0.14f, 1};

// Scales the colour but not alpha, so a darkened backdrop stays as opaque as the colour it came
// from.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A head-and-shoulders portrait in the trooper's colours.
Sprite portrait(int roster) {
  const TrooperLook& look = trooper_look(roster);
  // Roster index 0 becomes "Squad1", the name find_sprite() has to be given.
  Sprite s{"Squad" + std::to_string(roster + 1), {}};
  s.shapes.push_back(rect({0, 0}, {1, 1}, shade(look.accent, 0.45f), 0.12f));
  s.shapes.push_back(circle({0.5f, 0.5f}, 0.44f, shade(look.accent, 0.7f)));
  s.shapes.push_back(poly({{0.12f, 1}, {0.2f, 0.76f}, {0.8f, 0.76f}, {0.88f, 1}}, look.armour));
  s.shapes.push_back(rect({0.4f, 0.64f}, {0.6f, 0.8f}, look.skin));
  s.shapes.push_back(circle({0.5f, 0.5f}, 0.21f, look.skin));
  // These trimmings come before the helmet shell below, which hides their lower ends. The crest
  // runs from y 0.16 to 0.42 and the shell starts at 0.26, so only the top 0.1 shows; of the cap's
  // peak, the piece from x 0.72 to 0.78 sticks out.
  switch (look.helmet) {
    case Helmet::crest:
      s.shapes.push_back(rect({0.46f, 0.16f}, {0.54f, 0.42f}, look.accent, 0.03f));
      break;
    case Helmet::antenna:
      s.shapes.push_back(line({0.62f, 0.36f}, {0.72f, 0.1f}, 0.015f, look.accent));
      s.shapes.push_back(circle({0.72f, 0.1f}, 0.03f, look.accent));
      break;
    case Helmet::horns:
      s.shapes.push_back(poly({{0.3f, 0.4f}, {0.22f, 0.18f}, {0.38f, 0.34f}}, look.accent));
      s.shapes.push_back(poly({{0.7f, 0.4f}, {0.78f, 0.18f}, {0.62f, 0.34f}}, look.accent));
      break;
    case Helmet::dome:
      s.shapes.push_back(ring({0.5f, 0.5f}, 0.26f, 0.05f, look.accent));
      break;
    case Helmet::hood:
      s.shapes.push_back(poly({{0.26f, 0.56f}, {0.5f, 0.12f}, {0.74f, 0.56f}}, look.armour));
      break;
    case Helmet::cap:
      s.shapes.push_back(rect({0.3f, 0.36f}, {0.78f, 0.42f}, look.accent, 0.02f));
      break;
    // Nothing to add: both get the plain shell below and differ in the portrait by their colours
    // alone.
    case Helmet::round:
    case Helmet::visor:
      break;
  }
  // The hood already covers the head with its own polygon, and the dome is a ring that should
  // leave the face visible, so neither gets the shell.
  if (look.helmet != Helmet::hood && look.helmet != Helmet::dome)
    s.shapes.push_back(rect({0.28f, 0.26f}, {0.72f, 0.45f}, look.armour, 0.1f));
  // Comes last because the shell and the hood both reach over this strip and would hide it.
  s.shapes.push_back(rect({0.34f, 0.46f}, {0.66f, 0.54f}, look.visor, 0.03f));
  return s;
}

// A square frame of the squad bar.
Sprite frame(const char* name, Color color, bool cross) {
  Sprite s{name, {}};
  s.shapes.push_back(rect({0, 0}, {1, 1}, color, 0.14f));
  // Leaves a rim 0.08 wide around an empty middle. This works only where drawing a fully clear
  // shape replaces what is below it; ordinary blending would leave the square filled.
  s.shapes.push_back(rect({0.08f, 0.08f}, {0.92f, 0.92f}, {0, 0, 0, 0}, 0.1f));
  // The cross has to follow the clear rectangle, which would otherwise wipe out its strokes.
  if (cross) {
    s.shapes.push_back(line({0.2f, 0.2f}, {0.8f, 0.8f}, 0.06f, color));
    s.shapes.push_back(line({0.8f, 0.2f}, {0.2f, 0.8f}, 0.06f, color));
  }
  return s;
}

Sprite eye(const char* name, bool zoom_in) {
  Sprite s{name, {}};
  s.shapes.push_back(poly(
      {{0.06f, 0.5f}, {0.3f, 0.26f}, {0.7f, 0.26f}, {0.94f, 0.5f}, {0.7f, 0.74f}, {0.3f, 0.74f}},
      kWhite));
  s.shapes.push_back(circle({0.5f, 0.5f}, 0.17f, kInk));
  s.shapes.push_back(circle({0.55f, 0.45f}, 0.05f, kWhite));
  if (zoom_in) {
    s.shapes.push_back(circle({0.82f, 0.18f}, 0.15f, {0.2f, 0.7f, 0.3f, 1}));
    s.shapes.push_back(line({0.73f, 0.18f}, {0.91f, 0.18f}, 0.025f, kWhite));
    s.shapes.push_back(line({0.82f, 0.09f}, {0.82f, 0.27f}, 0.025f, kWhite));
  } else {
    for (Vec2 c : {Vec2{0.1f, 0.1f}, Vec2{0.9f, 0.1f}, Vec2{0.1f, 0.9f}, Vec2{0.9f, 0.9f}}) {
      // Pulls the corner 40 percent of the way to the centre: for 0.1 this gives 0.5 - 0.4 * 0.6 =
      // 0.26, so each stroke runs diagonally from 0.26 out to 0.1.
      Vec2 in{0.5f + (c.x - 0.5f) * 0.6f, 0.5f + (c.y - 0.5f) * 0.6f};
      s.shapes.push_back(line(in, c, 0.025f, {1, 0.8f, 0.2f, 1}));
    }
  }
  return s;
}

// Lays the glyph over a dark disc and a bright rim of the same tint. The glyph vector is taken by
// value, so its shapes can be moved out without touching the caller's.
Sprite icon(const char* name, Color tint, std::vector<Shape> glyph) {
  Sprite s{name, {}};
  s.shapes.push_back(circle({0.5f, 0.5f}, 0.48f, shade(tint, 0.35f)));
  s.shapes.push_back(ring({0.5f, 0.5f}, 0.48f, 0.05f, tint));
  for (Shape& g : glyph) s.shapes.push_back(std::move(g));
  return s;
}

// Names are the keys for find_sprite(), which returns the first match, so a second sprite under a
// name already used would never be found.
std::vector<Sprite> make_sprites() {
  std::vector<Sprite> all;
  for (int i = 0; i < 8; ++i) all.push_back(portrait(i));
  all.push_back(frame("PlayerDead", {0.85f, 0.15f, 0.12f, 1}, true));
  all.push_back(frame("PlayerActive", {0.2f, 0.9f, 0.3f, 1}, false));
  all.push_back(frame("PlayerWaiting", {0.95f, 0.8f, 0.2f, 1}, false));
  all.push_back(frame("PlayerSelected", {0.3f, 0.8f, 1, 1}, false));
  all.push_back(eye("CloseUp", true));
  all.push_back(eye("FarOut", false));

  Sprite move{"cursor_move", {}};
  // The shafts stop at 0.12 and 0.88 while the arrowheads reach in to 0.16 and 0.84; the overlap
  // keeps gaps from showing between them.
  move.shapes.push_back(line({0.5f, 0.12f}, {0.5f, 0.88f}, 0.04f, kWhite));
  move.shapes.push_back(line({0.12f, 0.5f}, {0.88f, 0.5f}, 0.04f, kWhite));
  move.shapes.push_back(poly({{0.5f, 0}, {0.64f, 0.16f}, {0.36f, 0.16f}}, kWhite));
  move.shapes.push_back(poly({{0.5f, 1}, {0.36f, 0.84f}, {0.64f, 0.84f}}, kWhite));
  move.shapes.push_back(poly({{0, 0.5f}, {0.16f, 0.36f}, {0.16f, 0.64f}}, kWhite));
  move.shapes.push_back(poly({{1, 0.5f}, {0.84f, 0.64f}, {0.84f, 0.36f}}, kWhite));
  all.push_back(move);

  Sprite cross{"cursor_crosshair_activated", {}};
  Color red{1, 0.25f, 0.2f, 1};
  cross.shapes.push_back(ring({0.5f, 0.5f}, 0.34f, 0.05f, red));
  // The four bars stop 0.2 short of the centre, leaving a clear space around the dot, and each
  // crosses the ring, whose radius is 0.34.
  cross.shapes.push_back(line({0.5f, 0.04f}, {0.5f, 0.3f}, 0.03f, red));
  cross.shapes.push_back(line({0.5f, 0.7f}, {0.5f, 0.96f}, 0.03f, red));
  cross.shapes.push_back(line({0.04f, 0.5f}, {0.3f, 0.5f}, 0.03f, red));
  cross.shapes.push_back(line({0.7f, 0.5f}, {0.96f, 0.5f}, 0.03f, red));
  cross.shapes.push_back(circle({0.5f, 0.5f}, 0.04f, red));
  all.push_back(cross);

  const Color green{0.3f, 0.9f, 0.4f, 1}, blue{0.3f, 0.6f, 1, 1}, yellow{1, 0.85f, 0.2f, 1},
      cyan{0, 0.58f, 1, 1}, orange{1, 0.58f, 0, 1}, violet{0.75f, 0.6f, 1, 1},
      grey{0.8f, 0.82f, 0.86f, 1};
  all.push_back(icon(
      "icon_health", green,
      {rect({0.4f, 0.22f}, {0.6f, 0.78f}, kWhite), rect({0.22f, 0.4f}, {0.78f, 0.6f}, kWhite)}));
  all.push_back(icon("icon_shield", blue,
                     {poly({{0.5f, 0.18f},
                            {0.76f, 0.28f},
                            {0.72f, 0.6f},
                            {0.5f, 0.82f},
                            {0.28f, 0.6f},
                            {0.24f, 0.28f}},
                           kWhite)}));
  all.push_back(icon("icon_speed", yellow,
                     {poly({{0.56f, 0.16f},
                            {0.3f, 0.54f},
                            {0.48f, 0.54f},
                            {0.42f, 0.84f},
                            {0.7f, 0.44f},
                            {0.52f, 0.44f}},
                           kWhite)}));
  all.push_back(
      icon("icon_laser", cyan,
           {line({0.2f, 0.7f}, {0.8f, 0.3f}, 0.05f, kWhite), circle({0.8f, 0.3f}, 0.08f, cyan)}));
  all.push_back(icon("icon_rocket", orange,
                     {poly({{0.72f, 0.28f}, {0.62f, 0.58f}, {0.42f, 0.38f}}, kWhite),
                      line({0.62f, 0.38f}, {0.32f, 0.68f}, 0.07f, kWhite),
                      poly({{0.3f, 0.58f}, {0.22f, 0.78f}, {0.42f, 0.7f}}, orange)}));
  // The head's radius of 0.22 about x 0.5 spans 0.28 to 0.72, exactly the width of the body
  // polygon, so the sides join smoothly. The eyes come last to lie on top.
  all.push_back(icon("icon_ghost", violet,
                     {circle({0.5f, 0.42f}, 0.22f, kWhite),
                      poly({{0.28f, 0.42f},
                            {0.72f, 0.42f},
                            {0.72f, 0.78f},
                            {0.61f, 0.7f},
                            {0.5f, 0.78f},
                            {0.39f, 0.7f},
                            {0.28f, 0.78f}},
                           kWhite),
                      circle({0.42f, 0.42f}, 0.04f, kInk), circle({0.58f, 0.42f}, 0.04f, kInk)}));
  all.push_back(icon(
      "icon_jump", grey,
      {poly({{0.5f, 0.18f}, {0.76f, 0.48f}, {0.24f, 0.48f}}, kWhite),
       rect({0.42f, 0.46f}, {0.58f, 0.7f}, kWhite), rect({0.26f, 0.76f}, {0.74f, 0.82f}, kWhite)}));
  all.push_back(icon("icon_roll", grey,
                     {ring({0.5f, 0.5f}, 0.24f, 0.07f, kWhite),
                      poly({{0.7f, 0.3f}, {0.84f, 0.5f}, {0.6f, 0.5f}}, kWhite)}));
  all.push_back(icon("icon_pause", grey,
                     {rect({0.34f, 0.28f}, {0.45f, 0.72f}, kWhite),
                      rect({0.55f, 0.28f}, {0.66f, 0.72f}, kWhite)}));
  all.push_back(
      icon("icon_play", green, {poly({{0.38f, 0.26f}, {0.74f, 0.5f}, {0.38f, 0.74f}}, kWhite)}));
  // The shaft begins at 0.48, slightly inside the arrowhead whose base is at 0.5, so that no seam
  // shows.
  all.push_back(icon("icon_back", grey,
                     {poly({{0.24f, 0.5f}, {0.5f, 0.26f}, {0.5f, 0.74f}}, kWhite),
                      rect({0.48f, 0.42f}, {0.76f, 0.58f}, kWhite)}));
  // The two dark fold lines stand at x 0.4 and 0.6, where the outline of the sheet bends.
  all.push_back(icon("icon_map", grey,
                     {poly({{0.22f, 0.3f},
                            {0.4f, 0.24f},
                            {0.6f, 0.3f},
                            {0.78f, 0.24f},
                            {0.78f, 0.7f},
                            {0.6f, 0.76f},
                            {0.4f, 0.7f},
                            {0.22f, 0.76f}},
                           kWhite),
                      line({0.4f, 0.26f}, {0.4f, 0.7f}, 0.015f, kInk),
                      line({0.6f, 0.3f}, {0.6f, 0.74f}, 0.015f, kInk)}));
  all.push_back(icon("icon_close", grey,
                     {line({0.32f, 0.32f}, {0.68f, 0.68f}, 0.05f, kWhite),
                      line({0.68f, 0.32f}, {0.32f, 0.68f}, 0.05f, kWhite)}));

  Sprite fill{"BtnFill", {}};
  fill.shapes.push_back(rect({0, 0}, {1, 1}, kWhite, 0.2f));
  all.push_back(fill);
  Sprite border{"BtnBorder", {}};
  // The same outer rectangle and rounding as BtnFill, so the two line up when laid over each
  // other; the clear inner one leaves a rim 0.07 wide.
  border.shapes.push_back(rect({0, 0}, {1, 1}, kWhite, 0.2f));
  border.shapes.push_back(rect({0.07f, 0.07f}, {0.93f, 0.93f}, {0, 0, 0, 0}, 0.15f));
  all.push_back(border);
  // The small map's frame: a rim with the map camera's view inside.
  Sprite map_frame{"MapFrame", {}};
  map_frame.shapes.push_back(rect({0, 0}, {1, 1}, kWhite, 0.04f));
  map_frame.shapes.push_back(rect({0.025f, 0.03f}, {0.975f, 0.97f}, {0, 0, 0, 0}, 0.02f));
  all.push_back(map_frame);
  return all;
}

}  // namespace

const std::vector<Sprite>& sprites() {
  // Built on the first call and never changed afterwards, so references and pointers into it stay
  // valid until the program shuts down. Building reads the trooper looks, which must be
  // initialised by then.
  static const std::vector<Sprite> kAll = make_sprites();
  return kAll;
}

// Compares the names one by one and needs an exact match, including case; an unknown name gives
// null, which the caller has to check for.
const Sprite* find_sprite(std::string_view name) {
  for (const Sprite& s : sprites())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace vx::art
