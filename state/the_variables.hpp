#pragma once
// The one global game-state record: class-wide fields that live for the whole
// run of the application and carry everything that passes from one screen to
// the next. Behaviours read and write the fields directly.

#include <array>
#include <string>

#include "state/battle_status.hpp"
#include "state/trooper_status.hpp"

namespace vx {

struct TheVariables {
  static inline float version = 2.0f;
  static inline std::string Title = "Vantorix: Drovaks Battle";
  static inline std::string Appversion = "1.6.0";
  static inline int guide = 1;
  static inline int life = 100;
  static inline std::string gametype = "Story";
  static inline std::string status = battle_status::kNotStarted;
  static inline std::string currentscene = "main";
  static inline std::string shotside = "R";
  static inline int marinecount = 0;
  static inline int marinecountQ1 = 0;
  static inline int marinecountQ2 = 0;
  static inline int marinecountQ3 = 0;
  static inline int marinecountQ4 = 0;
  static inline int marinekilled = 0;
  static inline int marinestotalQ1 = 25;
  static inline int marinestotalQ2 = 25;
  static inline int marinestotalQ3 = 25;
  static inline int marinestotalQ4 = 25;
  static inline int marinestotal = 100;
  static inline int health = 1;
  static inline int ghost = 1;
  static inline int shield = 1;
  static inline int rocket = 2;
  static inline int laser = 20;
  static inline int speed = 1;
  static inline int grenade = 1;
  static inline std::string weapontype = "normal";
  static inline int weaponchange = 0;
  static inline std::array<int, 3> squad = {0, 1, 99};
  static inline std::array<int, 3> squadstatus = {1, 1, 0};
  static inline int trooper = 1;
  static inline int trooperstatus = trooper_status::kReady;
  static inline std::array<int, 8> trooperscore = {};
  static inline int livecamera = 2;
  static inline std::array<float, 10> drovaksX = {};
  static inline std::array<float, 10> drovaksZ = {};
  static inline std::array<int, 10> drovakstype = {};
  static inline std::array<int, 10> drovaksnum = {};
  static inline float tropperX = 15.0f;
  static inline float tropperZ = 24.0f;
  static inline float tropperRotY = 0.0f;
};

// Puts every field back to its default, as at application start. The record
// itself never does this during a run; a fresh application (a test, the
// simulator) does.
void reset_the_variables();

// The fields a new battle starts from, shared by the battle's replay reset
// and the menu's new game, which differ only in the laser shots and rockets
// they give and in the fields each resets besides: life 100; the spawn and
// kill counters 0 with their totals 25 a quadrant and 100 in all; every
// other charge 1; the normal weapon; trooper status 1; the saved Drovak
// positions zeroed; the trooper pose (15, 24) heading 0.
void reset_battle_fields(int laser, int rocket);

// Quadrant of a point of the battle ground: 1..4, or 0 for none. Quadrant 1
// is tested first; borders belong to the lower quadrant.
int quadrant_of(float x, float z);

}  // namespace vx
