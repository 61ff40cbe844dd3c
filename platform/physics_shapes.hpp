#pragma once
// The shapes of the physics in world space and the geometry on them: how
// deep two shapes overlap, how far a point is from one, where a segment
// first meets one. Pure functions of the shapes, shared by the step and the
// queries.

#include <cmath>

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

// Whether the shapes stand surely more than `gap` apart, told from how far
// apart they are across the ground alone: an upright capsule or sphere
// against another or against a box turned about the vertical only. It
// costs a fraction of penetration() and says yes only where that would give
// a depth below -gap; for other pairs it says no.
// Inline: the contact search asks it of every pair whose bounds meet.
inline bool surely_apart(const WorldShape& a, const WorldShape& b, float gap) {
  if (a.is_box && b.is_box) return false;
  const WorldShape& round = a.is_box ? b : a;
  const WorldShape& other = a.is_box ? a : b;
  // Along an upright segment only the height changes, so every point of it
  // is as far across the ground from the other shape as its lower end.
  if (round.a.x != round.b.x || round.a.z != round.b.z) return false;
  float across_sq, reach;
  if (!other.is_box) {
    if (other.a.x != other.b.x || other.a.z != other.b.z) return false;
    const float dx = round.a.x - other.a.x, dz = round.a.z - other.a.z;
    across_sq = dx * dx + dz * dz;
    reach = round.r + other.r;
  } else {
    const Vec3* axis = other.axis;
    if (axis[0].y != 0 || axis[2].y != 0) return false;
    const Vec3 rel = round.a - other.c;
    const float d0 = std::fabs(rel.x * axis[0].x + rel.z * axis[0].z) - other.e.x;
    const float d2 = std::fabs(rel.x * axis[2].x + rel.z * axis[2].z) - other.e.z;
    across_sq = (d0 > 0 ? d0 * d0 : 0) + (d2 > 0 ? d2 * d2 : 0);
    reach = round.r;
  }
  // With room to spare for the rounding of the exact distance; a value that
  // is not a number compares false and leaves the pair to penetration().
  const float beyond = (reach + gap) * 1.001f + 1e-5f;
  if (!(across_sq > beyond * beyond)) return false;
  // Heights that are not finite make the exact distance not a number.
  const float heights = round.a.y + round.b.y + (other.is_box ? other.c.y : other.a.y + other.b.y);
  return heights - heights == 0;
}

// Where the segment from `from` along `dir` (t in 0..1) first meets the
// shape; false when it misses or starts inside.
bool segment_hits_round(const WorldShape& w, Vec3 from, Vec3 dir, float& t_hit, Vec3& n);
bool segment_hits_box(const WorldShape& w, Vec3 from, Vec3 dir, float& t_hit, Vec3& n);

}  // namespace physics
}  // namespace vx
