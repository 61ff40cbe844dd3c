// Leaving and resuming a battle. The snapshot written here is only the part
// of it the record holds; writing the store and capturing the Drovaks come
// with the battle save itself.
#include "battle/game_controller.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx {

void GameController::savinggame() {
  using V = TheVariables;
  // A battle without a destroyed Drovak cannot be resumed.
  if (V::marinekilled == 0) {
    V::status = "NotStarted";
    ResetVariables();
  }
  V::weapontype = "normal";
  if (V::status != "NotStarted")
    if (Object* t = trooper.get()) {
      V::tropperX = t->position().x;
      V::tropperZ = t->position().z;
      V::tropperRotY = t->euler_angles().y;
    }
}

void GameController::loadsavedgame() {
  using V = TheVariables;
  const std::vector<Prefab>* lists[4] = {&enemies1, &enemies2, &enemies3, &enemies4};
  for (std::size_t i = 0; i < V::drovakstype.size(); ++i) {
    int type = V::drovakstype[i];
    if (type < 1) break;
    int quadrant = V::drovaksnum[i];
    if (quadrant < 1 || quadrant > 4) continue;
    const std::vector<Prefab>& templates = *lists[quadrant - 1];
    if (static_cast<std::size_t>(type) > templates.size()) continue;
    world().instantiate(templates[static_cast<std::size_t>(type - 1)],
                        {V::drovaksX[i], 1.0f, V::drovaksZ[i]}, Quat::identity());
  }
  set_counters(V::marinekilled,
               V::gametype == "Story" ? V::marinestotal - V::marinekilled : V::marinestotal);
  V::status = "Playing";
  startinggame();
}

void GameController::resetbattlezone() {
  for (Object* enemy : world().find_all_with_tag("Enemy")) world().destroy(*enemy);
}

void GameController::cleanbattlezone() {
  for (Object* pickup : world().find_all_with_tag("PowerUp")) world().destroy(*pickup);
  if (Object* player = world().find_with_tag("Player")) world().destroy(*player);
}

}  // namespace vx
