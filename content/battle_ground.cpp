// The battle ground: a 40 by 40 field in four tinted quadrants, walled all
// round so that every shot ends somewhere. Broken walls along the quadrant
// borders leave wide gaps in the middle and at the ends; each quadrant has
// its own cover of crates and a ruin. Drovaks enter at three points near the
// outer edges of each quadrant, away from where the trooper fights.
#include "content/battle_ground.hpp"

#include <string>

#include "battle/game_controller.hpp"
#include "content/drovaks.hpp"
#include "platform/navigation.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

constexpr float kFieldSize = 40;
constexpr float kNavCell = 0.5f;

struct Block {
  const char* name;
  Vec3 centre;  // x, z on the ground; y is set from the height
  Vec3 size;
  Color color;
};

const Color kWall{0.5f, 0.48f, 0.45f, 1};
const Color kCrate{0.55f, 0.42f, 0.25f, 1};
const Color kRuin{0.42f, 0.44f, 0.48f, 1};

// Static solid scenery: keeps bodies and agents out and stops shots. Tall
// pieces can be faded by the camera looking past them.
void block(Object& parent, const Block& b) {
  Object& o = parent.world().create(b.name, &parent);
  o.tag = "Scenery";
  o.set_local_position({b.centre.x, b.size.y / 2, b.centre.z});
  auto& box = o.add<Collider>();
  box.shape = Collider::Shape::box;
  box.size = b.size;
  auto& mesh = o.add<MeshRenderer>();
  mesh.mesh = MeshRenderer::Mesh::box;
  mesh.size = b.size;
  mesh.material->color = b.color;
  mesh.set_fadeable(b.size.y > 1.5f);
}

void ground(Object& parent) {
  const Color tints[4] = {{0.36f, 0.45f, 0.3f, 1},
                          {0.45f, 0.4f, 0.3f, 1},
                          {0.32f, 0.42f, 0.38f, 1},
                          {0.42f, 0.36f, 0.36f, 1}};
  Object& field = parent.world().create("BattleGround", &parent);
  for (int q = 0; q < 4; ++q) {
    Object& tile = parent.world().create("Quadrant" + std::to_string(q + 1), &field);
    tile.set_local_position({q % 2 == 0 ? 10.0f : 30.0f, 0, q < 2 ? 10.0f : 30.0f});
    auto& mesh = tile.add<MeshRenderer>();
    mesh.mesh = MeshRenderer::Mesh::plane;
    mesh.size = {20, 0.1f, 20};
    mesh.material->color = tints[q];
    mesh.shadow = false;
  }
}

void scenery(Object& parent) {
  const Block blocks[] = {
      // Outer walls, just outside the field.
      {"WallSouth", {20, 0, -0.5f}, {42, 3, 1}, kWall},
      {"WallNorth", {20, 0, 40.5f}, {42, 3, 1}, kWall},
      {"WallWest", {-0.5f, 0, 20}, {1, 3, 42}, kWall},
      {"WallEast", {40.5f, 0, 20}, {1, 3, 42}, kWall},
      // Broken walls on the quadrant borders.
      {"BorderWest", {7, 0, 20}, {6, 2.5f, 0.6f}, kWall},
      {"BorderEast", {33, 0, 20}, {6, 2.5f, 0.6f}, kWall},
      {"BorderSouth", {20, 0, 7}, {0.6f, 2.5f, 6}, kWall},
      {"BorderNorth", {20, 0, 33}, {0.6f, 2.5f, 6}, kWall},
      // Quadrant 1: crates and an L-shaped ruin.
      {"Crate1a", {6, 0, 8}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Crate1b", {7.3f, 0, 8}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Crate1c", {14, 0, 14}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Ruin1a", {13, 0, 5}, {5, 2.5f, 0.6f}, kRuin},
      {"Ruin1b", {15.2f, 0, 7.2f}, {0.6f, 2.5f, 4}, kRuin},
      // Quadrant 2.
      {"Crate2a", {26, 0, 13}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Crate2b", {26, 0, 14.3f}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Crate2c", {34, 0, 6}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Ruin2a", {31, 0, 11}, {0.6f, 2.5f, 5}, kRuin},
      {"Ruin2b", {33.2f, 0, 13.2f}, {4, 2.5f, 0.6f}, kRuin},
      // Quadrant 3: kept open around the trooper's first place (15, 24).
      {"Crate3a", {6, 0, 33}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Crate3b", {7.3f, 0, 33}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Crate3c", {11, 0, 28}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Ruin3a", {14, 0, 35}, {5, 2.5f, 0.6f}, kRuin},
      {"Ruin3b", {4, 0, 26}, {0.6f, 2.5f, 4}, kRuin},
      // Quadrant 4.
      {"Crate4a", {27, 0, 27}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Crate4b", {33, 0, 26}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Crate4c", {34.3f, 0, 26}, {1.2f, 1.4f, 1.2f}, kCrate},
      {"Ruin4a", {29, 0, 34}, {0.6f, 2.5f, 5}, kRuin},
      {"Ruin4b", {31.2f, 0, 31.8f}, {4, 2.5f, 0.6f}, kRuin},
  };
  Object& group = parent.world().create("Scenery", &parent);
  for (const Block& b : blocks) block(group, b);
}

// Invisible bounds over the field: the outer walls carried on upward and a
// roof. A Drovak aims up at a trooper who stands or jumps higher than it,
// and nothing but a contact ends a Drovak bullet: one that flew over the
// walls would stay in flight for good, out of its pool. Not scenery: no
// mesh, nothing to fade, nothing for the navigation to keep clear of. The
// roof is wider than the field so that the contact search holds it apart
// from the cells, as it does every piece too large for them.
void bounds(Object& parent) {
  constexpr float kWallTop = 3;  // of the outer walls
  constexpr float kRoofAt = 20;
  constexpr float kUp = kRoofAt - kWallTop;
  constexpr float kUpCentre = kWallTop + kUp / 2;
  struct Piece {
    const char* name;
    Vec3 centre, size;
  };
  const Piece pieces[] = {
      {"BoundSouth", {20, kUpCentre, -0.5f}, {42, kUp, 1}},
      {"BoundNorth", {20, kUpCentre, 40.5f}, {42, kUp, 1}},
      {"BoundWest", {-0.5f, kUpCentre, 20}, {1, kUp, 42}},
      {"BoundEast", {40.5f, kUpCentre, 20}, {1, kUp, 42}},
      {"Roof", {20, kRoofAt + 0.5f, 20}, {120, 1, 120}},
  };
  Object& group = parent.world().create("Bounds", &parent);
  for (const Piece& piece : pieces) {
    Object& o = parent.world().create(piece.name, &group);
    o.tag = "Bounds";
    o.set_local_position(piece.centre);
    auto& box = o.add<Collider>();
    box.shape = Collider::Shape::box;
    box.size = piece.size;
  }
}

// Spawn points face the middle of their quadrant.
void spawn_points(Object& parent, GameController& controller) {
  struct Point {
    int quadrant;
    float x, z;
  };
  const Point points[] = {
      {1, 2.5f, 2.5f}, {1, 10, 1.5f},     {1, 1.5f, 13},    {2, 37.5f, 2.5f},
      {2, 30, 1.5f},   {2, 38.5f, 13},    {3, 2.5f, 37.5f}, {3, 10, 38.5f},
      {3, 1.5f, 30},   {4, 37.5f, 37.5f}, {4, 30, 38.5f},   {4, 38.5f, 27},
  };
  std::vector<ObjectRef>* lists[4] = {&controller.spawnPoints1, &controller.spawnPoints2,
                                      &controller.spawnPoints3, &controller.spawnPoints4};
  int made[4] = {0, 0, 0, 0};
  for (const Point& p : points) {
    const int q = p.quadrant - 1;
    Object& o = parent.world().create(
        "SpawnPoint" + std::to_string(p.quadrant) + "_" + std::to_string(++made[q]), &parent);
    o.set_local_position({p.x, 0, p.z});
    const Vec3 middle{q % 2 == 0 ? 10.0f : 30.0f, 0, q < 2 ? 10.0f : 30.0f};
    o.set_local_rotation(Quat::look_rotation(middle - o.local_position()));
    lists[q]->push_back(ObjectRef(o));
  }
}

}  // namespace

void build_battle_ground(Object& parent, GameController& controller) {
  ground(parent);
  scenery(parent);
  bounds(parent);
  spawn_points(parent, controller);
  controller.enemies1 = drovak_templates(1);
  controller.enemies2 = drovak_templates(2);
  controller.enemies3 = drovak_templates(3);
  controller.enemies4 = drovak_templates(4);
  parent.world().navigation().bake({0, 0, 0}, {kFieldSize, 0, kFieldSize}, kNavCell);
}

}  // namespace vx
