// Leaving and resuming a battle: the battle save writes the snapshot into
// the record and, as one batch, into the store; the restore brings the saved
// Drovaks back and starts play.
#include <string>

#include "battle/game_controller.hpp"
#include "platform/log.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"
#include "state/list_codec.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

using V = TheVariables;

void write_squad(Store& store) {
  for (std::size_t k = 0; k < 3; ++k) {
    std::string slot = std::to_string(k + 1);
    store.set_int("VX_Squad" + slot, V::squad[k]);
    store.set_int("VX_SquadStatus" + slot, V::squadstatus[k]);
  }
}

}  // namespace

void GameController::savinggame() {
  // A battle without a destroyed Drovak cannot be resumed.
  if (V::marinekilled == 0) {
    V::status = "NotStarted";
    ResetVariables();
  }
  V::drovaksX = {};
  V::drovaksZ = {};
  V::drovakstype = {};
  V::drovaksnum = {};
  V::weapontype = "normal";

  Store& store = world().store();
  // A crash in the middle leaves the old snapshot or the new one.
  StoreBatch batch(store);
  store.set_int("VX_guide", V::guide);
  store.set_string("VX_status", V::status);
  store.set_int("VX_life", V::life);
  write_squad(store);

  Object* field_trooper = trooper.get();
  if (V::status != "NotStarted" && field_trooper != nullptr) {
    V::tropperX = field_trooper->position().x;
    V::tropperZ = field_trooper->position().z;
    V::tropperRotY = field_trooper->euler_angles().y;
  }
  store.set_float("VX_trooperX", V::tropperX);
  store.set_float("VX_trooperZ", V::tropperZ);
  store.set_float("VX_trooperRotY", V::tropperRotY);
  store.set_string("VX_trooperPowerUps",
                   join_ints(std::array<int, 7>{V::health, V::speed, V::shield, V::laser, V::rocket,
                                                V::grenade, V::ghost}));
  store.set_string("VX_drovaksadded", join_ints(std::array<int, 5>{
                                          V::marinecountQ1, V::marinecountQ2, V::marinecountQ3,
                                          V::marinecountQ4, V::marinekilled}));
  store.set_string("VX_drovakstype", "");
  store.set_string("VX_drovaksnum", "");
  store.set_string("VX_drovaksX", "");
  store.set_string("VX_drovaksZ", "");
}

void GameController::loadsavedgame() {
  const std::vector<Prefab>* lists[4] = {&enemies1, &enemies2, &enemies3, &enemies4};
  for (std::size_t i = 0; i < V::drovakstype.size(); ++i) {
    const int type = V::drovakstype[i];
    if (type < 1) break;
    const int quadrant = V::drovaksnum[i];
    if (quadrant < 1 || quadrant > 4) {
      log::warning("restore: saved Drovak " + std::to_string(i) + " has quadrant " +
                   std::to_string(quadrant) + "; skipped");
      continue;
    }
    const std::vector<Prefab>& templates = *lists[quadrant - 1];
    if (static_cast<std::size_t>(type) > templates.size()) {
      log::warning("restore: saved Drovak " + std::to_string(i) + " has type " +
                   std::to_string(type) + " but quadrant " + std::to_string(quadrant) + " has " +
                   std::to_string(templates.size()) + " templates; skipped");
      continue;
    }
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
