#pragma once
// The shapes of the physics in world space and the geometry on them: how
// deep two shapes overlap, how far a point is from one, where a segment
// first meets one. Pure functions of the shapes, shared by the step and the
// queries.

#include "platform/math.hpp"
#include "platform/physics.hpp"

namespace vx {
namespace physics {

// Two shapes closer than this count as touching, so a body pushed out of a
// wall to its surface still touches it.
constexpr float kSkin = 0.01f;

struct Aabb {
  Vec3 min{}, max{};
};

inline bool overlaps(const Aabb& a, const Aabb& b, float margin) {
  return a.min.x <= b.max.x + margin && b.min.x <= a.max.x + margin &&
         a.min.y <= b.max.y + margin && b.min.y <= a.max.y + margin &&
         a.min.z <= b.max.z + margin && b.min.z <= a.max.z + margin;
}

// A collider's shape in world space. Spheres and capsules are a segment
// with a radius (both ends equal for a sphere); a box is a centre, three
// unit axes and half extents.
struct WorldShape {
  bool is_box = false;
  Vec3 a{}, b{};
  float r = 0;
  Vec3 c{};
  Vec3 axis[3]{};
  Vec3 e{};
  Aabb bounds{};
};

WorldShape world_shape(const Collider& collider);

// What a collider's world shape is made of besides where its centre lies,
// from the collider and its object's world rotation and scale: a shape
// moved without turning or growing is placed again from the same form.
struct ShapeForm {
  Collider::Shape kind{};
  float r = 0;
  float half = 0;  // capsule: from the centre to each end of the segment
  Vec3 axis[3]{};  // box
  Vec3 e{};        // box: half extents
  Vec3 reach{};    // box: half the size of its bounds
};
ShapeForm shape_form(const Collider& collider, Quat rotation, Vec3 scale);
WorldShape place_shape(const ShapeForm& form, Vec3 centre);
// Moves a shape placed from `form` so that its centre lies at `centre`:
// the same as placing it there afresh.
void move_shape_to(const ShapeForm& form, Vec3 centre, WorldShape& w);

// Smallest feature of a shape: how far it may move in one sub-step
// without passing through something as thin.
float feature_size(const WorldShape& w);

// Signed distance from p to the box, and the outward direction of the
// nearest surface (the gradient of that distance).
float box_distance(const WorldShape& box, Vec3 p, Vec3* gradient);

Vec3 closest_on_segment(Vec3 a, Vec3 b, Vec3 p);

// Penetration between two shapes. `normal` points from b toward a; `depth`
// is positive when they overlap and negative by their gap otherwise.
void penetration(const WorldShape& a, const WorldShape& b, Vec3& normal, float& depth);

// Where the segment from `from` along `dir` (t in 0..1) first meets the
// shape; false when it misses or starts inside.
bool segment_hits_round(const WorldShape& w, Vec3 from, Vec3 dir, float& t_hit, Vec3& n);
bool segment_hits_box(const WorldShape& w, Vec3 from, Vec3 dir, float& t_hit, Vec3& n);

}  // namespace physics
}  // namespace vx
