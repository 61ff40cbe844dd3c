/*
 * Returns the shared static record to known values, wholly or for one battle, and maps ground
 * points to quadrants. Both resets assign fields in place and leave the store untouched.
 */
#include "state/the_variables.hpp"

#include "state/battle_status.hpp"
#include "state/trooper_status.hpp"

namespace vx {

// These values repeat the record's in-class initialisers; change both together, or a reset record
// would differ from that of a fresh process.
void reset_the_variables() {
  using V = TheVariables;
  V::version = 2.0f;
  V::Title = "Vantorix: Drovaks Battle";
  V::Appversion = "1.6.0";
  V::guide = 1;
  V::life = 100;
  V::gametype = "Story";
  V::status = battle_status::kNotStarted;
  V::currentscene = "main";
  V::shotside = "R";
  V::marinecount = 0;
  V::marinecountQ1 = V::marinecountQ2 = V::marinecountQ3 = V::marinecountQ4 = 0;
  V::marinekilled = 0;
  V::marinestotalQ1 = V::marinestotalQ2 = V::marinestotalQ3 = V::marinestotalQ4 = 25;
  V::marinestotal = 100;
  V::health = 1;
  V::ghost = 1;
  V::shield = 1;
  V::rocket = 2;
  V::laser = 20;
  V::speed = 1;
  V::grenade = 1;
  V::weapontype = "normal";
  V::weaponchange = 0;
  // 99 marks an empty slot, so its status below must be 0.
  V::squad = {0, 1, 99};
  V::squadstatus = {1, 1, 0};
  V::trooper = 1;
  V::trooperstatus = trooper_status::kReady;
  V::trooperscore = {};
  V::livecamera = 2;
  V::drovaksX = {};
  V::drovaksZ = {};
  V::drovakstype = {};
  V::drovaksnum = {};
  V::tropperX = 15.0f;
  V::tropperZ = 24.0f;
  V::tropperRotY = 0.0f;
}

// Status, squad, scores and the Drovak types and numbers keep their old values here.
void reset_battle_fields(int laser, int rocket) {
  using V = TheVariables;
  V::life = 100;
  V::marinecount = 0;
  V::marinecountQ1 = V::marinecountQ2 = V::marinecountQ3 = V::marinecountQ4 = 0;
  V::marinekilled = 0;
  V::marinestotalQ1 = V::marinestotalQ2 = V::marinestotalQ3 = V::marinestotalQ4 = 25;
  V::marinestotal = 100;
  V::health = V::speed = V::shield = V::grenade = V::ghost = 1;
  V::laser = laser;
  V::rocket = rocket;
  V::weapontype = "normal";
  V::weaponchange = 0;
  V::trooperstatus = trooper_status::kReady;
  V::drovaksX = {};
  V::drovaksZ = {};
  V::tropperX = 15.0f;
  V::tropperZ = 24.0f;
  V::tropperRotY = 0.0f;
}

// Lower bounds are exclusive, upper ones inclusive: (20, 20) gives 1, (20, 20.5) gives 3, and (0,
// 5) gives 0, as does a NaN coordinate.
int quadrant_of(float x, float z) {
  if (x > 0 && x <= 20 && z > 0 && z <= 20) return 1;
  if (x > 20 && x <= 40 && z > 0 && z <= 20) return 2;
  if (x > 0 && x <= 20 && z > 20 && z <= 40) return 3;
  if (x > 20 && x <= 40 && z > 20 && z <= 40) return 4;
  return 0;
}

}  // namespace vx
