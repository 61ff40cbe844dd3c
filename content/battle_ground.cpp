// First battle ground: the flat field and one spawn point per quadrant. The
// Drovak work replaces it with the scenery, spawn points and Drovak types.
#include "content/battle_ground.hpp"

#include "battle/game_controller.hpp"
#include "platform/navigation.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {

void build_battle_ground(Object& parent, GameController& controller) {
  World& world = parent.world();
  Object& ground = world.create("BattleGround", &parent);
  ground.local_position = {20, 0, 20};
  auto& mesh = ground.add<MeshRenderer>();
  mesh.mesh = MeshRenderer::Mesh::plane;
  mesh.size = {40, 0.1f, 40};
  mesh.material->color = {0.35f, 0.45f, 0.3f, 1};
  const Vec3 centres[4] = {{10, 0, 10}, {30, 0, 10}, {10, 0, 30}, {30, 0, 30}};
  std::vector<ObjectRef>* lists[4] = {&controller.spawnPoints1, &controller.spawnPoints2,
                                      &controller.spawnPoints3, &controller.spawnPoints4};
  for (int q = 0; q < 4; ++q) {
    Object& point = world.create("SpawnPoint" + std::to_string(q + 1), &parent);
    point.local_position = centres[q];
    lists[q]->push_back(ObjectRef(point));
  }
  world.navigation().bake({0, 0, 0}, {40, 0, 40}, 0.5f);
}

}  // namespace vx
