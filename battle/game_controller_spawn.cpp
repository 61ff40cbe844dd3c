// Spawning: every `spawnTime` seconds one Drovak may enter, in the quadrant
// where the trooper stands, until that quadrant has had its quota and the
// battle its total. Each attempt schedules the next, so the chain lasts as
// long as the battle screen.
#include <string>

#include "battle/game_controller.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

struct Quadrant {
  int* spawned;
  int quota;
  const std::vector<ObjectRef>* points;
  const std::vector<Prefab>* templates;
};

Quadrant quadrant(GameController& c, int q) {
  switch (q) {
    case 1:
      return {&TheVariables::marinecountQ1, TheVariables::marinestotalQ1, &c.spawnPoints1,
              &c.enemies1};
    case 2:
      return {&TheVariables::marinecountQ2, TheVariables::marinestotalQ2, &c.spawnPoints2,
              &c.enemies2};
    case 3:
      return {&TheVariables::marinecountQ3, TheVariables::marinestotalQ3, &c.spawnPoints3,
              &c.enemies3};
    default:
      return {&TheVariables::marinecountQ4, TheVariables::marinestotalQ4, &c.spawnPoints4,
              &c.enemies4};
  }
}

bool spawning_status() {
  return TheVariables::status == battle_status::kPlaying ||
         TheVariables::status == battle_status::kPlayerDead;
}

}  // namespace

void GameController::Spawn() {
  Object* field_trooper = trooper.get();
  if (TheVariables::marinecount < TheVariables::marinestotal && spawning_status() &&
      field_trooper != nullptr) {
    const Vec3 at = field_trooper->position();
    const int q = quadrant_of(at.x, at.z);
    if (q != 0) {
      Quadrant quad = quadrant(*this, q);
      if (*quad.spawned < quad.quota) {
        World& w = world();
        const int p = w.random().range(0, static_cast<int>(quad.points->size()));
        const int t = w.random().range(0, static_cast<int>(quad.templates->size()));
        Object* point = quad.points->empty() ? nullptr : (*quad.points)[p].get();
        if (point == nullptr || quad.templates->empty()) {
          log::warning("quadrant " + std::to_string(q) +
                       " has no spawn point or no Drovak template; nothing enters");
        } else {
          w.instantiate((*quad.templates)[t], point->position(), point->rotation());
          *quad.spawned += 1;
          TheVariables::marinecount += 1;
        }
      }
    }
  }
  invoke("Spawn", spawnTime);
}

}  // namespace vx
