#pragma once
// Our small physics: bodies with a velocity and a move-to-position
// operation, colliders (sphere, vertical capsule, box) that may be triggers,
// enter events with the other party, and solid scenery that keeps bodies
// out. Fixed step, deterministic order, no allocation per step once warm.

#include <cstdint>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace vx {

class World;
class Object;
class Body;

class Collider : public Component {
 public:
  enum class Shape : std::uint8_t { sphere, capsule, box };

  Shape shape = Shape::sphere;
  Vec3 center{};        // offset in the object's local space
  float radius = 0.5f;  // sphere and capsule; may change while the collider lives
  float height = 2.0f;  // capsule: total height along the world vertical
  Vec3 size{1, 1, 1};   // box: full extents in local space
  bool is_trigger = false;

  ~Collider() override;

 protected:
  void attached() override;

 public:
  // The body on the same object, if any.
  Body* attached_body() const;
  Vec3 world_center() const;

 private:
  friend class PhysicsWorld;
  std::uint32_t physics_index_ = 0;
};

class Body : public Component {
 public:
  Vec3 velocity{};
  // Kinematic bodies move only by move_position and are never pushed.
  bool kinematic = false;
  float mass = 1.0f;

  ~Body() override;

 protected:
  void attached() override;

 public:
  // Moves the body to `position` in the next physics step, stopping at
  // solid scenery on the way.
  void move_position(Vec3 position);

 private:
  friend class PhysicsWorld;
  bool has_target_ = false;
  Vec3 target_{};
};

struct Collision {
  Object* other = nullptr;
  Collider* other_collider = nullptr;
  Vec3 normal{};  // from the other party toward this one
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed step: integrate bodies, keep them out of solids, deliver the
  // trigger and collision enter events that began in this step.
  void step(float dt);

  // Colliders register themselves; the world keeps them in creation order.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Body& body);
  void remove(Body& body);

  // The first solid collider hit by the segment from `from` to `to` (or null).
  Collider* linecast(Vec3 from, Vec3 to, const Object* ignore = nullptr) const;

 private:
  struct Impl;
  World& world_;
  Impl* impl_;
};

}  // namespace vx
