#include "state/game_setup.hpp"

#include <algorithm>
#include <string>

#include "platform/log.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/counts.hpp"
#include "state/list_codec.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

using V = TheVariables;

// Writes the pieces of a stored list into `fields` in order; pieces beyond
// the fields are ignored with a warning, fields beyond the pieces keep their
// values.
template <class Array, class Parse>
void read_list(const Store& store, const std::string& key, Array& fields, Parse parse) {
  std::vector<std::string> pieces = split_list(store.get_string(key));
  if (pieces.size() > fields.size())
    log::warning("store: " + key + " has " + std::to_string(pieces.size()) +
                 " pieces; using the first " + std::to_string(fields.size()));
  for (std::size_t k = 0; k < pieces.size() && k < fields.size(); ++k)
    fields[k] = parse(pieces[k], key);
}

// A hit takes life below 0 by less than a thousand and healing stops at full
// life: a stored life outside these bounds was not written by the game, and
// subtracting the next hit from it could overflow.
constexpr int kLowestLife = -kMaxCount;
constexpr int kFullLife = 100;
// What a squad slot without a trooper holds.
constexpr int kEmptySlot = 99;

int within(int value, int lowest, int highest, const std::string& what) {
  const int sane = std::clamp(value, lowest, highest);
  if (sane != value)
    log::warning("store: " + what + " holds " + std::to_string(value) + "; reading " +
                 std::to_string(sane));
  return sane;
}

// Charges and counts as stored, each brought into 0..kMaxCount.
template <std::size_t N>
std::array<int, N> read_counts(const Store& store, const std::string& key,
                               std::array<int, N> counts) {
  read_list(store, key, counts, parse_int_piece);
  for (std::size_t k = 0; k < N; ++k)
    counts[k] = within(counts[k], 0, kMaxCount, "piece " + std::to_string(k) + " of " + key);
  return counts;
}

int read_count(const Store& store, const std::string& key) {
  return within(store.get_int(key), 0, kMaxCount, key);
}

}  // namespace

void GameSetup::start() { LoadStore(); }

void GameSetup::LoadStore() {
  Store& store = world().store();
  if (store.has("VX_version") && store.get_float("VX_version") == 1.0f) {
    log::info("store: old layout 1.0 found; starting afresh");
    store.delete_all();
  }
  if (!store.has("VX_version")) {
    WriteFirstRun();
    return;
  }
  V::version = store.get_float("VX_version");
  V::guide = store.get_int("VX_guide");
  V::shotside = store.get_string("VX_shotside");
  V::gametype = store.get_string("VX_gametype");
  V::trooper = store.get_int("VX_trooper");
  for (int k = 1; k <= 3; ++k) {
    V::squad[k - 1] = store.get_int("VX_Squad" + std::to_string(k));
    V::squadstatus[k - 1] = store.get_int("VX_SquadStatus" + std::to_string(k));
    // A slot holds a roster index or the empty mark; anything else (a store
    // edited by hand) would send no trooper onto the field, so the slot is
    // read as empty and the next squad member takes the field instead.
    const int index = V::squad[k - 1];
    const bool in_roster = index >= 0 && static_cast<std::size_t>(index) < V::trooperscore.size();
    if (!in_roster && index != kEmptySlot) {
      log::warning("store: VX_Squad" + std::to_string(k) + " holds " + std::to_string(index) +
                   ", not a trooper of the roster; reading an empty slot");
      V::squad[k - 1] = kEmptySlot;
      V::squadstatus[k - 1] = 0;
    }
    // An empty slot has nobody to send in: counted as alive, it would keep a
    // battle going that no trooper can win or lose.
    if (V::squad[k - 1] == kEmptySlot && V::squadstatus[k - 1] != 0) {
      log::warning("store: VX_SquadStatus" + std::to_string(k) +
                   " marks an empty slot as able to fight; reading it as fallen");
      V::squadstatus[k - 1] = 0;
    }
  }
  for (int k = 1; k <= 4; ++k)
    V::trooperscore[(k - 1) * 2] = read_count(store, "VX_Max" + std::to_string(k));
  for (int k = 1; k <= 4; ++k)
    V::trooperscore[(k - 1) * 2 + 1] = read_count(store, "VX_Zoe" + std::to_string(k));
  V::status = store.get_string("VX_status");
  if (V::status == battle_status::kSaved || V::status == battle_status::kPaused) LoadSnapshot();
}

void GameSetup::LoadSnapshot() {
  Store& store = world().store();
  V::life = within(store.get_int("VX_life"), kLowestLife, kFullLife, "VX_life");

  const std::array<int, 7> powerups =
      read_counts(store, "VX_trooperPowerUps",
                  std::array<int, 7>{V::health, V::speed, V::shield, V::laser, V::rocket,
                                     V::grenade, V::ghost});
  V::health = powerups[0];
  V::speed = powerups[1];
  V::shield = powerups[2];
  V::laser = powerups[3];
  V::rocket = powerups[4];
  V::grenade = powerups[5];
  V::ghost = powerups[6];

  V::tropperX = store.get_float("VX_trooperX");
  V::tropperZ = store.get_float("VX_trooperZ");
  V::tropperRotY = store.get_float("VX_trooperRotY");

  const std::array<int, 5> added =
      read_counts(store, "VX_drovaksadded",
                  std::array<int, 5>{V::marinecountQ1, V::marinecountQ2, V::marinecountQ3,
                                     V::marinecountQ4, V::marinekilled});
  V::marinecountQ1 = added[0];
  V::marinecountQ2 = added[1];
  V::marinecountQ3 = added[2];
  V::marinecountQ4 = added[3];
  V::marinekilled = added[4];

  // An empty Drovak list means no Drovak was on the field: the record keeps
  // the lists it has.
  std::vector<std::string> xs = split_list(store.get_string("VX_drovaksX"));
  if (!xs.empty() && !xs.front().empty()) {
    read_list(store, "VX_drovaksX", V::drovaksX, parse_float_piece);
    read_list(store, "VX_drovaksZ", V::drovaksZ, parse_float_piece);
    read_list(store, "VX_drovakstype", V::drovakstype, parse_int_piece);
    read_list(store, "VX_drovaksnum", V::drovaksnum, parse_int_piece);
  }
}

void GameSetup::WriteFirstRun() {
  Store& store = world().store();
  StoreBatch batch(store);
  store.set_float("VX_version", 2.0f);
  store.set_int("VX_guide", V::guide);
  store.set_string("VX_shotside", V::shotside);
  store.set_string("VX_gametype", V::gametype);
  store.set_int("VX_Squad1", 0);
  store.set_int("VX_SquadStatus1", 1);
  store.set_int("VX_Squad2", 1);
  store.set_int("VX_SquadStatus2", 1);
  store.set_int("VX_Squad3", 99);
  store.set_int("VX_SquadStatus3", 0);
  store.set_int("VX_trooper", V::trooper);
  for (int k = 1; k <= 4; ++k) store.set_int("VX_Max" + std::to_string(k), 0);
  for (int k = 1; k <= 4; ++k) store.set_int("VX_Zoe" + std::to_string(k), 0);
  store.set_string("VX_status", V::status);
  store.set_int("VX_life", V::life);
  store.set_float("VX_trooperX", V::tropperX);
  store.set_float("VX_trooperZ", V::tropperZ);
  store.set_float("VX_trooperRotY", V::tropperRotY);
  store.set_string("VX_trooperPowerUps", "1,1,1,10,1,1,1");
  const std::string zero_floats = "0.0f,0.0f,0.0f,0.0f,0.0f,0.0f,0.0f,0.0f,0.0f,0.0f";
  store.set_string("VX_drovaksX", zero_floats);
  store.set_string("VX_drovaksZ", zero_floats);
  store.set_string("VX_drovakstype", "0,0,0,0,0,0,0,0,0,0");
  store.set_string("VX_drovaksnum", "0,0,0,0,0,0,0,0,0,0");
  store.set_string("VX_drovaksadded", "0,0,0,0,0");
}

}  // namespace vx
