#include "platform/physics_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/object.hpp"
#include "platform/physics.hpp"

namespace vx::physics {
namespace {

constexpr int kSegmentSearchSteps = 28;

Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float half_extent(const WorldShape& box, int i) {
  return i == 0 ? box.e.x : (i == 1 ? box.e.y : box.e.z);
}

void closest_on_segments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
  constexpr float eps = 1e-9f;
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  float s = 0, t = 0;
  if (a <= eps && e <= eps) {
    s = t = 0;
  } else if (a <= eps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = dot(d1, r);
    if (e <= eps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = dot(d1, d2);
      float denom = a * e - b * b;
      s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// Normal used when two centres coincide: any fixed horizontal direction
// keeps the result deterministic.
constexpr Vec3 kFallbackNormal{1, 0, 0};

void round_vs_round(const WorldShape& a, const WorldShape& b, Vec3& normal, float& depth) {
  Vec3 ca, cb;
  closest_on_segments(a.a, a.b, b.a, b.b, ca, cb);
  Vec3 delta = ca - cb;
  float dist = delta.length();
  normal = dist > 1e-6f ? delta / dist : kFallbackNormal;
  depth = a.r + b.r - dist;
}

// The signed distance to a box is convex, so along a segment it has one
// minimum: where it lies, between 0 and 1, found by a golden search over
// `distance_at`, a point's distance by its place along the segment.
template <class DistanceAt>
void search_deepest(DistanceAt distance_at, float& lo, float& hi) {
  constexpr float kGolden = 0.618034f;
  float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  float f1 = distance_at(x1);
  float f2 = distance_at(x2);
  for (int i = 0; i < kSegmentSearchSteps; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      f1 = distance_at(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      f2 = distance_at(x2);
    }
  }
}

// Whether box_distance from the points of the segment `from` + `seg` * t
// changes with t only through the height: a vertical segment (a capsule)
// and a box turned about the vertical alone (the scenery). Then the terms
// across are zero products that change no sum, and the distance along the
// two level axes is worked out once. A coordinate that is not finite makes
// every distance along the segment infinite, or the final one not a
// number, either way.
bool upright_pair(const WorldShape& box, Vec3 seg) {
  if (seg.x != 0 || seg.z != 0) return false;
  if (box.axis[1].x != 0 || box.axis[1].y != 1 || box.axis[1].z != 0) return false;
  return box.axis[0].y == 0 && box.axis[2].y == 0;
}

// The signed distance to a box from how far a point lies beyond its half
// extent along each of the box's axes: outside, the length of what lies
// beyond; inside, the least deep, at its `face`.
struct Overhang {
  float distance;
  bool outside;
  int face;
};
Overhang overhang(const float d[3]) {
  float outside_sq = 0;
  for (int i = 0; i < 3; ++i)
    if (d[i] > 0) outside_sq += d[i] * d[i];
  if (outside_sq > 0) return {std::sqrt(outside_sq), true, 0};
  int face = 0;
  for (int i = 1; i < 3; ++i)
    if (d[i] > d[face]) face = i;
  return {d[face], false, face};
}

// box_distance of the point at t along an upright pair, to the bit.
class UprightDistance {
 public:
  UprightDistance(const WorldShape& box, Vec3 from, Vec3 seg)
      : box_(box), from_y_(from.y), seg_y_(seg.y) {
    const Vec3 rel = from - box.c;
    across_[0] = std::fabs(rel.x * box.axis[0].x + rel.z * box.axis[0].z) - box.e.x;
    across_[1] = std::fabs(rel.x * box.axis[2].x + rel.z * box.axis[2].z) - box.e.z;
  }
  float operator()(float t) const {
    const float d[3] = {across_[0], height_overhang(t), across_[1]};
    return overhang(d).distance;
  }
  // Whether the segment stands beside the box across the ground and within
  // its height all along: then every point of it is as far from the box, by
  // the same overhangs across, and so is the deepest, to the bit. The
  // height overhang only grows with the distance from the box's middle,
  // which is greatest at an end of the segment, rounding included.
  bool beside_within_height() const {
    const float across_sq = (across_[0] > 0 ? across_[0] * across_[0] : 0) +
                            (across_[1] > 0 ? across_[1] * across_[1] : 0);
    return across_sq > 0 && height_overhang(0) <= 0 && height_overhang(1) <= 0;
  }

 private:
  float height_overhang(float t) const {
    return std::fabs(from_y_ + seg_y_ * t - box_.c.y) - box_.e.y;
  }

  const WorldShape& box_;
  float from_y_, seg_y_;
  float across_[2];
};

void round_vs_box(const WorldShape& round, const WorldShape& box, Vec3& normal, float& depth) {
  float lo = 0, hi = 1;
  Vec3 seg = round.b - round.a;
  if (seg.sqr_length() > 1e-12f) {
    if (upright_pair(box, seg)) {
      const UprightDistance distance(box, round.a, seg);
      if (!distance.beside_within_height()) search_deepest(distance, lo, hi);
    } else {
      search_deepest([&](float t) { return box_distance(box, round.a + seg * t, nullptr); }, lo,
                     hi);
    }
  }
  Vec3 p = round.a + seg * ((lo + hi) * 0.5f);
  Vec3 gradient;
  float dist = box_distance(box, p, &gradient);
  normal = gradient;
  depth = round.r - dist;
}

// Separating axes of two boxes: the overlap along the axis of least
// overlap is the depth.
void box_vs_box(const WorldShape& a, const WorldShape& b, Vec3& normal, float& depth) {
  Vec3 between = b.c - a.c;
  float best = std::numeric_limits<float>::max();
  Vec3 best_axis = kFallbackNormal;
  auto try_axis = [&](Vec3 axis) {
    float len_sq = axis.sqr_length();
    if (len_sq < 1e-8f) return;
    axis = axis / std::sqrt(len_sq);
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += std::fabs(dot(a.axis[i], axis)) * half_extent(a, i);
      rb += std::fabs(dot(b.axis[i], axis)) * half_extent(b, i);
    }
    float dist = dot(between, axis);
    float overlap = ra + rb - std::fabs(dist);
    if (overlap < best) {
      best = overlap;
      best_axis = dist > 0 ? -axis : axis;
    }
  };
  for (const Vec3& axis : a.axis) try_axis(axis);
  for (const Vec3& axis : b.axis) try_axis(axis);
  for (const Vec3& u : a.axis)
    for (const Vec3& v : b.axis) try_axis(cross(u, v));
  normal = best_axis;
  depth = best;
}

}  // namespace

ShapeForm shape_form(const Collider& collider, Quat rotation, Vec3 scale) {
  Vec3 s = abs3(scale);
  ShapeForm f;
  f.kind = collider.shape;
  switch (collider.shape) {
    case Collider::Shape::sphere:
      f.r = std::fabs(collider.radius) * std::max({s.x, s.y, s.z});
      break;
    case Collider::Shape::capsule:
      f.r = std::fabs(collider.radius) * std::max(s.x, s.z);
      f.half = std::max(0.0f, std::fabs(collider.height) * s.y * 0.5f - f.r);
      break;
    case Collider::Shape::box: {
      f.axis[0] = rotation * Vec3{1, 0, 0};
      f.axis[1] = rotation * Vec3{0, 1, 0};
      f.axis[2] = rotation * Vec3{0, 0, 1};
      Vec3 size = abs3(collider.size);
      f.e = {size.x * s.x * 0.5f, size.y * s.y * 0.5f, size.z * s.z * 0.5f};
      f.reach = box_reach(f.axis, f.e);
      break;
    }
  }
  return f;
}

WorldShape place_shape(const ShapeForm& form, Vec3 centre) {
  WorldShape w;
  w.is_box = form.kind == Collider::Shape::box;
  if (w.is_box) {
    for (int i = 0; i < 3; ++i) w.axis[i] = form.axis[i];
    w.e = form.e;
  } else {
    w.r = form.r;
  }
  move_shape_to(form, centre, w);
  return w;
}

void move_shape_to(const ShapeForm& form, Vec3 centre, WorldShape& w) {
  switch (form.kind) {
    case Collider::Shape::sphere:
      w.a = w.b = centre;
      break;
    case Collider::Shape::capsule:
      w.a = centre - Vec3{0, form.half, 0};
      w.b = centre + Vec3{0, form.half, 0};
      break;
    case Collider::Shape::box:
      w.c = centre;
      w.bounds = {w.c - form.reach, w.c + form.reach};
      return;
  }
  Vec3 rr{w.r, w.r, w.r};
  w.bounds = {Vec3{std::min(w.a.x, w.b.x), std::min(w.a.y, w.b.y), std::min(w.a.z, w.b.z)} - rr,
              Vec3{std::max(w.a.x, w.b.x), std::max(w.a.y, w.b.y), std::max(w.a.z, w.b.z)} + rr};
}

WorldShape world_shape(const Collider& collider) {
  const Object& o = collider.object();
  const Quat rotation = collider.shape == Collider::Shape::box ? o.rotation() : Quat{};
  return place_shape(shape_form(collider, rotation, o.lossy_scale()),
                     o.transform_point(collider.center));
}

float feature_size(const WorldShape& w) {
  if (!w.is_box) return w.r;
  return std::min({w.e.x, w.e.y, w.e.z});
}

float box_distance(const WorldShape& box, Vec3 p, Vec3* gradient) {
  Vec3 rel = p - box.c;
  float q[3], d[3];
  for (int i = 0; i < 3; ++i) {
    q[i] = dot(rel, box.axis[i]);
    d[i] = std::fabs(q[i]) - half_extent(box, i);
  }
  const Overhang o = overhang(d);
  if (gradient != nullptr) {
    if (o.outside) {
      Vec3 g{};
      for (int i = 0; i < 3; ++i)
        if (d[i] > 0) g += box.axis[i] * (q[i] < 0 ? -d[i] : d[i]);
      *gradient = g / o.distance;
    } else {
      *gradient = q[o.face] < 0 ? -box.axis[o.face] : box.axis[o.face];
    }
  }
  return o.distance;
}

Vec3 closest_on_segment(Vec3 a, Vec3 b, Vec3 p) {
  Vec3 ab = b - a;
  float len_sq = dot(ab, ab);
  if (len_sq <= 1e-12f) return a;
  return a + ab * std::clamp(dot(p - a, ab) / len_sq, 0.0f, 1.0f);
}

void penetration(const WorldShape& a, const WorldShape& b, Vec3& normal, float& depth) {
  if (!a.is_box && !b.is_box) {
    round_vs_round(a, b, normal, depth);
  } else if (!a.is_box) {
    round_vs_box(a, b, normal, depth);
  } else if (!b.is_box) {
    round_vs_box(b, a, normal, depth);
    normal = -normal;
  } else {
    box_vs_box(a, b, normal, depth);
  }
}

bool segment_hits_round(const WorldShape& w, Vec3 from, Vec3 dir, float& t_hit, Vec3& n) {
  if ((from - closest_on_segment(w.a, w.b, from)).length() <= w.r) return false;
  float best = std::numeric_limits<float>::max();
  auto sphere = [&](Vec3 centre) {
    Vec3 m = from - centre;
    float a = dot(dir, dir), b = dot(m, dir), c = dot(m, m) - w.r * w.r;
    if (a <= 1e-12f) return;
    float disc = b * b - a * c;
    if (disc < 0) return;
    float t = (-b - std::sqrt(disc)) / a;
    if (t >= 0 && t <= 1 && t < best) best = t;
  };
  sphere(w.a);
  sphere(w.b);
  // The side of a capsule is a vertical cylinder between its two ends.
  if (w.b.y > w.a.y) {
    float mx = from.x - w.a.x, mz = from.z - w.a.z;
    float a = dir.x * dir.x + dir.z * dir.z;
    float b = mx * dir.x + mz * dir.z;
    float c = mx * mx + mz * mz - w.r * w.r;
    float disc = b * b - a * c;
    if (a > 1e-12f && disc >= 0) {
      float t = (-b - std::sqrt(disc)) / a;
      float y = from.y + dir.y * t;
      if (t >= 0 && t <= 1 && y >= w.a.y && y <= w.b.y && t < best) best = t;
    }
  }
  if (best > 1) return false;
  t_hit = best;
  Vec3 p = from + dir * best;
  n = (p - closest_on_segment(w.a, w.b, p)).normalized();
  return true;
}

bool segment_hits_box(const WorldShape& w, Vec3 from, Vec3 dir, float& t_hit, Vec3& n) {
  Vec3 rel = from - w.c;
  float t_min = 0, t_max = 1;
  int entry = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float o = dot(rel, w.axis[i]);
    float d = dot(dir, w.axis[i]);
    float e = half_extent(w, i);
    if (std::fabs(o) > e) inside = false;
    if (std::fabs(d) < 1e-12f) {
      if (std::fabs(o) > e) return false;
      continue;
    }
    float t1 = (-e - o) / d, t2 = (e - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > t_min) {
      t_min = t1;
      entry = i;
    }
    t_max = std::min(t_max, t2);
    if (t_min > t_max) return false;
  }
  if (inside || entry < 0) return false;
  t_hit = t_min;
  float d = dot(dir, w.axis[entry]);
  n = d > 0 ? -w.axis[entry] : w.axis[entry];
  return true;
}

}  // namespace vx::physics
