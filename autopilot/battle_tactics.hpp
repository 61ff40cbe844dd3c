#pragma once
// How the autopilot fights a battle, one frame at a time, from what it sees:
// it hunts the Drovaks quadrant by quadrant (they enter only where the
// trooper stands, 25 to a quadrant), turns toward the nearest one and holds
// the shooting stick while it comes, backs away before it is close enough
// to fire its volley, side-steps bullets in flight, picks up the pickups
// near its way, spends power-ups when they pay, and walks through a
// transport zone when that shortens the way to the next quadrant.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "autopilot/sight.hpp"
#include "platform/math.hpp"

namespace vx {
class World;
}

namespace vx::autopilot {

class Hands;

class BattleTactics {
 public:
  BattleTactics(World& world, Hands& hands) : world_(world), hands_(hands) {}

  // A new or resumed battle: what was counted before no longer holds.
  void forget();
  // Plays one frame of the battle shown (trooper on the field, no popup).
  void play(const Sight& sight);

  // Goes to hunt in that quadrant next, as a person tells it where to go
  // (the soak sends it across the ground so, through the transport zones
  // when they are the shorter way).
  void hunt_in(int quadrant);

 private:
  struct Moving {
    Vec3 position{};
    Vec3 velocity{};
  };
  static std::uint64_t key(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
  }

  void track(const Sight& s, double now);
  void choose_quadrant(const Sight& s, double now);
  bool dodge(const Sight& s);
  bool keep_away(const Sight& s);
  bool attack(const Sight& s);
  void travel(const Sight& s);
  void use_power_ups(const Sight& s, double now);

  void walk_toward(const Sight& s, Vec3 destination);
  void steer(const Sight& s, Vec3 direction, bool firing);
  bool line_clear(Vec3 from, Vec3 to) const;
  float path_length(Vec3 from, Vec3 to);
  bool safe_spot(Vec3 p) const;
  Vec3 hunt_spot(int quadrant) const;
  bool quadrant_done(int quadrant, const Sight& s) const;
  const Seen* nearest_drovak(const Sight& s, int quadrant) const;
  Vec3 velocity_of(ObjectId id) const;

  World& world_;
  Hands& hands_;

  std::set<std::uint64_t> seen_;
  std::array<int, 5> seen_count_{};
  std::array<bool, 5> given_up_{};  // no Drovak came for long
  std::map<std::uint64_t, Moving> moving_;
  double last_look_ = -1;
  int hunt_ = 0;
  double hunt_quiet_since_ = 0;
  double next_power_up_ = 0;
  bool backing_ = false;  // backing away from a Drovak until there is room
  Vec3 backing_dir_{};
  std::vector<Vec3> path_;
  double path_time_ = -1;
  Vec3 path_goal_{};
  std::vector<Vec3> avoid_;  // transport zones not meant to be walked into
};

}  // namespace vx::autopilot
