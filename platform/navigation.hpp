#pragma once
// Navigation for Drovaks: a grid over the battle ground whose blocked cells
// come from static solid scenery, and agents that walk around it toward a
// destination, turning toward where they walk. Deterministic.

#include <cstdint>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace vx {

class World;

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
  void set_destination(Vec3 destination);
  Vec3 destination() const { return destination_; }
  bool is_stopped = false;  // while set the agent stands still
  void stop() { is_stopped = true; }
  void resume() { is_stopped = false; }
  bool has_path() const { return !path_.empty(); }
  // Straight-line distance left along the path.
  float remaining_distance() const;
  Vec3 velocity() const { return velocity_; }

 private:
  friend class Navigation;
  Vec3 destination_{};
  bool destination_dirty_ = false;
  std::vector<Vec3> path_;
  std::size_t path_next_ = 0;
  Vec3 velocity_{};
  std::uint32_t nav_index_ = 0;
};

class Navigation {
 public:
  explicit Navigation(World& world);
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // Builds the grid over [min, max] (x and z) from the static solid colliders
  // now in the world. Called by the battle ground when it is made.
  void bake(Vec3 min, Vec3 max, float cell_size);
  bool baked() const;
  bool walkable(Vec3 point) const;

  // Moves every enabled agent on an active object by dt; called after the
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
