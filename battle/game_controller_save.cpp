// Leaving and resuming a battle: the battle save writes the snapshot into
// the record and, as one batch, into the store; the restore brings the saved
// Drovaks back and starts play.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/game_controller.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_health.hpp"
#include "platform/log.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/list_codec.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

using V = TheVariables;

// What the save keeps of one Drovak.
struct SavedDrovak {
  int type;
  int quadrant;
  float x, z;
};

// What the save does with the Drovaks on the field.
struct Capture {
  std::vector<SavedDrovak> saved;
  // The quadrant of every Drovak that is neither saved nor counted as
  // destroyed: it was counted against its quadrant when it spawned, so it
  // must spawn again or the battle can no longer reach its total.
  std::vector<int> respawning;
};

// The Drovaks that come back with the battle, from the objects tagged
// "Enemy" in the engine's order: only as many as the record holds (ten) are
// looked at; the living ones of the trooper's quadrant come first, then the
// living ones of the other quadrants among those not yet taken.
Capture capture_drovaks(const std::vector<Object*>& collected, int quadrant) {
  const std::size_t n = std::min(collected.size(), V::drovakstype.size());
  Capture capture;
  std::vector<bool> taken(collected.size(), false);
  auto take = [&](std::size_t j, bool own_quadrant) {
    Object& o = *collected[j];
    const auto* mind = o.get<EnemyController>();
    const auto* health = o.get<EnemyHealth>();
    if (mind == nullptr || health == nullptr || health->currentHealth <= 0) return;
    if ((mind->zone == quadrant) != own_quadrant) return;
    // A type number below 1 would end the saved list early on the restore.
    if (mind->id < 1) {
      log::warning("save: " + o.name + " has type number " + std::to_string(mind->id) +
                   "; not saved");
      return;
    }
    const Vec3 at = o.position();
    capture.saved.push_back({mind->id, mind->zone, at.x, at.z});
    taken[j] = true;
  };
  for (std::size_t j = 0; j < n; ++j) take(j, true);
  for (std::size_t j = 0; j < n; ++j)
    if (!taken[j]) take(j, false);
  // Every other Drovak whose destruction has not been counted must spawn
  // again: the living ones there was no room for, and one struck down whose
  // fall has not come yet.
  for (std::size_t j = 0; j < collected.size(); ++j) {
    if (taken[j]) continue;
    const auto* mind = collected[j]->get<EnemyController>();
    const auto* health = collected[j]->get<EnemyHealth>();
    if (mind == nullptr || health == nullptr || health->isDead) continue;
    if (mind->zone >= 1 && mind->zone <= 4) capture.respawning.push_back(mind->zone);
  }
  return capture;
}

// Gives each Drovak that is not coming back its place among the ones still
// to spawn in its quadrant.
void return_to_spawn(const std::vector<int>& quadrants) {
  int* spawned[4] = {&V::marinecountQ1, &V::marinecountQ2, &V::marinecountQ3, &V::marinecountQ4};
  for (int q : quadrants) {
    int& count = *spawned[q - 1];
    if (count <= 0) continue;
    --count;
    if (V::marinecount > 0) --V::marinecount;
  }
  if (!quadrants.empty())
    log::info("save: " + std::to_string(quadrants.size()) +
              " Drovaks are not kept and will enter again");
}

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
    V::status = battle_status::kNotStarted;
    ResetVariables();
  }
  const std::vector<Object*> collected = world().find_all_with_tag("Enemy");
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
  if (V::status != battle_status::kNotStarted && field_trooper != nullptr) {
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
  const int quadrant = field_trooper != nullptr
                           ? quadrant_of(field_trooper->position().x, field_trooper->position().z)
                           : 0;
  const Capture capture = capture_drovaks(collected, quadrant);
  return_to_spawn(capture.respawning);
  store.set_string("VX_drovaksadded", join_ints(std::array<int, 5>{
                                          V::marinecountQ1, V::marinecountQ2, V::marinecountQ3,
                                          V::marinecountQ4, V::marinekilled}));

  std::vector<int> types, quadrants;
  std::vector<float> xs, zs;
  for (const SavedDrovak& d : capture.saved) {
    const std::size_t k = types.size();
    V::drovakstype[k] = d.type;
    V::drovaksnum[k] = d.quadrant;
    V::drovaksX[k] = d.x;
    V::drovaksZ[k] = d.z;
    types.push_back(d.type);
    quadrants.push_back(d.quadrant);
    xs.push_back(d.x);
    zs.push_back(d.z);
  }
  store.set_string("VX_drovakstype", join_ints(types));
  store.set_string("VX_drovaksnum", join_ints(quadrants));
  store.set_string("VX_drovaksX", join_floats(xs));
  store.set_string("VX_drovaksZ", join_floats(zs));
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
  V::status = battle_status::kPlaying;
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
