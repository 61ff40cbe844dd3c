#pragma once
// Navigation for Drovaks: a grid over the battle ground whose blocked cells
// come from static solid scenery, and agents that walk around it toward a
// destination, turning toward where they walk. Deterministic.

#include <cstdint>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/recycled_memory.hpp"

namespace vx {

class World;

// An agent walks its object across the ground toward its destination along
// a path around blocked cells, at `speed`, and stops within
// `stopping_distance` of it. It turns the object's heading toward where it
// walks at `angular_speed`. It moves the transform itself: a Body on the
// same object should be kinematic, or the physics step would push it back.
// Agents keep `radius` apart from one another across the ground: where two
// stand closer, both are moved apart (never onto a blocked cell; a walking
// agent makes all the way for a stopped one), so that a crowd closing in on
// one point spreads round it instead of merging.
// A disabled agent, or one on an inactive object, does nothing and is not
// kept apart from.
class NavAgent : public Component {
 public:
  float speed = 3.5f;
  float angular_speed = 360.0f;  // degrees per second
  float stopping_distance = 0.0f;
  float radius = 0.4f;

  ~NavAgent() override;

 protected:
  void attached() override;

 public:
  // Setting it every frame is cheap: the path is planned again only when
  // the destination moves to another grid cell.
  void set_destination(Vec3 destination) {
    destination_ = destination;
    has_destination_ = true;
  }
  Vec3 destination() const { return destination_; }
  bool is_stopped = false;  // while set the agent stands still
  void stop() { is_stopped = true; }
  void resume() { is_stopped = false; }
  bool has_path() const { return !path_.empty(); }
  // Distance left along the path (straight to the destination before the
  // first path is planned).
  float remaining_distance() const;
  Vec3 velocity() const { return velocity_; }
  // The corners still ahead, the last one where the agent will stop.
  const recycled::Vector<Vec3>& path() const { return path_; }

 private:
  friend class Navigation;
  Vec3 destination_{};
  bool has_destination_ = false;
  bool reaches_destination_ = false;  // the path ends at the destination itself
  std::int64_t planned_cell_ = -1;    // destination cell the path was planned for
  std::uint32_t planned_bake_ = 0;
  Vec3 last_position_{};
  // Recycled room: a Drovak's path comes and goes with it.
  recycled::Vector<Vec3> path_;
  std::size_t path_next_ = 0;
  Vec3 velocity_{};
  // The agent's last four searches over the grid, with the cells they found.
  // A destination that flits between two cells (a trooper on the edge of
  // one, or on a blocked cell that leads to the open one beside it) sends
  // the agent back to a search it has just made, from the cell it still
  // stands on, or from the one it has just stepped off; a search holds
  // until the next bake.
  struct Search {
    int start = -1, goal = -1;
    std::uint32_t bake = 0;
    bool reached = false;
    recycled::Vector<int> cells;
  };
  static constexpr int kKeptSearches = 4;
  Search searches_[kKeptSearches];
  // Per search the count of searches asked of the agent when it was last
  // used: the one used longest ago makes room for a new one.
  std::uint32_t search_used_[kKeptSearches] = {};
  std::uint32_t searches_asked_ = 0;
};

// The grid and the agents of one world. bake() blocks the cells covered by
// static solid scenery (grown by the agents' radius); paths are found by A*
// over the eight neighbours of a cell, never cutting a blocked corner, and
// straightened where the grid shows a clear line. An agent or destination
// on a blocked cell uses the nearest open cell; a destination in clear sight
// is walked to straight, with no search; an unreachable destination
// is replaced by the reachable cell nearest to it.
class Navigation {
 public:
  explicit Navigation(World& world);
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // Builds the grid over [min, max] (x and z) from the static solid colliders
  // now in the world. Called by the battle ground when it is made; baking
  // again replaces the grid and every agent plans afresh. Colliders of
  // objects that carry an agent are not scenery and are left out.
  void bake(Vec3 min, Vec3 max, float cell_size, float agent_radius = 0.3f);
  bool baked() const;
  // Whether the point lies on an open cell of the grid (anything goes before
  // a bake).
  bool walkable(Vec3 point) const;
  // The path's corners from `from` toward `to`, as an agent would walk it;
  // the start itself is not included. False when no path exists (no open
  // cell at all).
  bool find_path(Vec3 from, Vec3 to, std::vector<Vec3>& corners);

  // Moves every enabled agent on an active object by dt, then moves apart
  // the agents that stand closer than their radii; called after the
  // per-frame hooks.
  void step(float dt);

  void add(NavAgent& agent);
  void remove(NavAgent& agent);

 private:
  struct Impl;
  World& world_;
  Impl* impl_;
};

}  // namespace vx
