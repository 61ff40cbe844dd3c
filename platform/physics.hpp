#pragma once
// Our small physics: bodies with a velocity and a move-to-position
// operation, colliders (sphere, vertical capsule, box) that may be triggers,
// enter events with the other party, and solid scenery that keeps bodies
// out. Fixed step, deterministic order, no allocation per step once warm.
//
// The ground is flat and there is no gravity: a body keeps the height it is
// given, and solid contacts push bodies apart across the ground only.

#include <cstdint>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace vx {

class World;
class Object;
class Body;

// A shape on a scene object. It belongs to the body on its object or on the
// nearest ancestor that has one; with no body above it, it is static
// scenery. Only enabled colliders on objects active in the hierarchy take
// part. Triggers report overlaps and never push; solid colliders push
// bodies apart and report collisions.
class Collider : public Component {
 public:
  enum class Shape : std::uint8_t { sphere, capsule, box };

  Shape shape = Shape::sphere;
  Vec3 center{};        // offset in the object's local space
  float radius = 0.5f;  // sphere and capsule; may change while the collider lives
  float height = 2.0f;  // capsule: total height along the world vertical
  Vec3 size{1, 1, 1};   // box: full extents in local space, turned with the object
  bool is_trigger = false;

  ~Collider() override;

 protected:
  void attached() override;

 public:
  // The body on the same object or the nearest ancestor, if any.
  Body* attached_body() const;
  // Whether it takes part in physics now (enabled, active, not being removed).
  bool participating() const;
  // World-space bounds of the shape as it stands now.
  void world_bounds(Vec3& min, Vec3& max) const;
  // Distance from `point` to the shape's surface in world space, negative
  // inside.
  float signed_distance(Vec3 point) const;
  // Whether the two shapes touch as they stand now, by the rule the physics
  // step uses for its enter events; whether either takes part is not asked.
  bool touches(const Collider& other) const;

 private:
  friend class PhysicsWorld;
  std::uint32_t physics_index_ = 0;
  std::uint32_t serial_ = 0;
  // The body found by the last search, kept while no object changed parent
  // and no body came or went.
  mutable Body* body_ = nullptr;
  mutable std::uint64_t body_generation_ = 0;
};

// A body moves its object: `velocity` integrates the position every fixed
// step, move_position() places it for the next step. Solid scenery and
// kinematic bodies keep a non-kinematic body out; two non-kinematic bodies
// that overlap are separated by mass (the lighter one moves more), so a
// light bullet hardly shoves a trooper.
class Body : public Component {
 public:
  Vec3 velocity{};
  // Kinematic bodies move only by velocity and move_position, straight
  // through anything; they are never pushed.
  bool kinematic = false;
  float mass = 1.0f;

  ~Body() override;

 protected:
  void attached() override;

 public:
  // Moves the body to `position` in the next physics step, stopping at
  // solid scenery on the way. That step ignores the velocity.
  void move_position(Vec3 position);

 private:
  friend class PhysicsWorld;
  bool has_target_ = false;
  Vec3 target_{};
  std::uint32_t physics_index_ = 0;
};

struct Collision {
  // The other party: the object of the other collider's body, or the
  // collider's own object when it is static scenery.
  Object* other = nullptr;
  Collider* other_collider = nullptr;
  Vec3 normal{};  // from the other party toward this one
};

struct LinecastHit {
  Collider* collider = nullptr;
  Vec3 point{};
  Vec3 normal{};          // surface normal at the point, toward the start
  float distance = 0.0f;  // from the start of the segment
};

// Steps every body and collider of a world and delivers the enter events.
// A step moves kinematic bodies, then the others with solid scenery kept
// out (in sub-steps when they move far, so they do not pass through thin
// walls), separates overlapping bodies, and then finds the pairs that touch.
// A pair reports once when it begins to touch: the pair did not touch in the
// previous step, or one side was deactivated and activated again since.
// Events go out in registration order of the colliders, to the enabled
// behaviours of the collider's object and of its body's object.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed step: integrate bodies, keep them out of solids, deliver the
  // trigger and collision enter events that began in this step. Meant to run
  // inside World::step, where destruction waits for the end of the frame.
  void step(float dt);

  // Colliders register themselves; the world keeps them in creation order.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Body& body);
  void remove(Body& body);

  // The first solid collider hit by the segment from `from` to `to` (or
  // null). Colliders of `ignore` and its descendants are skipped, and so is
  // a collider the segment starts inside.
  Collider* linecast(Vec3 from, Vec3 to, const Object* ignore = nullptr) const;
  bool linecast(Vec3 from, Vec3 to, LinecastHit& hit, const Object* ignore = nullptr) const;

  // Solid colliders with no body that take part now, in registration order
  // (the navigation bake reads them).
  void static_solids(std::vector<const Collider*>& out) const;

  // How many pairs touch after the last step (for tests and tuning).
  std::size_t contact_count() const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace vx
