#include "platform/physics.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/behaviour.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

// Two shapes closer than this count as touching, so a body pushed out of a
// wall to its surface still touches it.
constexpr float kSkin = 0.01f;
// Overlaps shallower than this are left alone when pushing apart.
constexpr float kSlop = 1e-5f;
// A push whose normal is nearly vertical cannot be done across the ground.
constexpr float kMinHorizontal = 0.3f;
constexpr float kGridCell = 2.0f;
constexpr int kMaxCellsPerAxis = 32;
constexpr int kMaxSubsteps = 16;
constexpr int kPushIterations = 3;
constexpr int kSegmentSearchSteps = 28;

struct Aabb {
  Vec3 min{}, max{};
};

bool overlaps(const Aabb& a, const Aabb& b, float margin) {
  return a.min.x <= b.max.x + margin && b.min.x <= a.max.x + margin &&
         a.min.y <= b.max.y + margin && b.min.y <= a.max.y + margin &&
         a.min.z <= b.max.z + margin && b.min.z <= a.max.z + margin;
}

Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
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

WorldShape world_shape(const Collider& collider) {
  const Object& o = collider.object();
  Vec3 s = abs3(o.lossy_scale());
  Vec3 centre = o.transform_point(collider.center);
  WorldShape w;
  switch (collider.shape) {
    case Collider::Shape::sphere:
      w.r = std::fabs(collider.radius) * std::max({s.x, s.y, s.z});
      w.a = w.b = centre;
      break;
    case Collider::Shape::capsule: {
      w.r = std::fabs(collider.radius) * std::max(s.x, s.z);
      float half = std::max(0.0f, std::fabs(collider.height) * s.y * 0.5f - w.r);
      w.a = centre - Vec3{0, half, 0};
      w.b = centre + Vec3{0, half, 0};
      break;
    }
    case Collider::Shape::box: {
      w.is_box = true;
      Quat q = o.rotation();
      w.c = centre;
      w.axis[0] = q * Vec3{1, 0, 0};
      w.axis[1] = q * Vec3{0, 1, 0};
      w.axis[2] = q * Vec3{0, 0, 1};
      Vec3 size = abs3(collider.size);
      w.e = {size.x * s.x * 0.5f, size.y * s.y * 0.5f, size.z * s.z * 0.5f};
      Vec3 reach{};
      for (int i = 0; i < 3; ++i) {
        Vec3 ax = abs3(w.axis[i]);
        float ext = i == 0 ? w.e.x : (i == 1 ? w.e.y : w.e.z);
        reach += ax * ext;
      }
      w.bounds = {w.c - reach, w.c + reach};
      return w;
    }
  }
  Vec3 rr{w.r, w.r, w.r};
  w.bounds = {Vec3{std::min(w.a.x, w.b.x), std::min(w.a.y, w.b.y), std::min(w.a.z, w.b.z)} - rr,
              Vec3{std::max(w.a.x, w.b.x), std::max(w.a.y, w.b.y), std::max(w.a.z, w.b.z)} + rr};
  return w;
}

float half_extent(const WorldShape& box, int i) {
  return i == 0 ? box.e.x : (i == 1 ? box.e.y : box.e.z);
}

// Smallest feature of a shape: how far it may move in one sub-step
// without passing through something as thin.
float feature_size(const WorldShape& w) {
  if (!w.is_box) return w.r;
  return std::min({w.e.x, w.e.y, w.e.z});
}

// Signed distance from p to the box, and the outward direction of the
// nearest surface (the gradient of that distance).
float box_distance(const WorldShape& box, Vec3 p, Vec3* gradient) {
  Vec3 rel = p - box.c;
  float q[3], d[3];
  for (int i = 0; i < 3; ++i) {
    q[i] = dot(rel, box.axis[i]);
    d[i] = std::fabs(q[i]) - half_extent(box, i);
  }
  float outside_sq = 0;
  for (float di : d)
    if (di > 0) outside_sq += di * di;
  if (outside_sq > 0) {
    float outside = std::sqrt(outside_sq);
    if (gradient != nullptr) {
      Vec3 g{};
      for (int i = 0; i < 3; ++i)
        if (d[i] > 0) g += box.axis[i] * (q[i] < 0 ? -d[i] : d[i]);
      *gradient = g / outside;
    }
    return outside;
  }
  int face = 0;
  for (int i = 1; i < 3; ++i)
    if (d[i] > d[face]) face = i;
  if (gradient != nullptr) *gradient = q[face] < 0 ? -box.axis[face] : box.axis[face];
  return d[face];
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

Vec3 closest_on_segment(Vec3 a, Vec3 b, Vec3 p) {
  Vec3 ab = b - a;
  float len_sq = dot(ab, ab);
  if (len_sq <= 1e-12f) return a;
  return a + ab * std::clamp(dot(p - a, ab) / len_sq, 0.0f, 1.0f);
}

// Normal used when two centres coincide: any fixed horizontal direction
// keeps the result deterministic.
constexpr Vec3 kFallbackNormal{1, 0, 0};

// Penetration between two shapes. `normal` points from b toward a; `depth`
// is positive when they overlap and negative by their gap otherwise.
void round_vs_round(const WorldShape& a, const WorldShape& b, Vec3& normal, float& depth) {
  Vec3 ca, cb;
  closest_on_segments(a.a, a.b, b.a, b.b, ca, cb);
  Vec3 delta = ca - cb;
  float dist = delta.length();
  normal = dist > 1e-6f ? delta / dist : kFallbackNormal;
  depth = a.r + b.r - dist;
}

void round_vs_box(const WorldShape& round, const WorldShape& box, Vec3& normal, float& depth) {
  // The signed distance to a box is convex, so along the segment it has one
  // minimum: the deepest point of the segment, found by a golden search.
  float lo = 0, hi = 1;
  Vec3 seg = round.b - round.a;
  if (seg.sqr_length() > 1e-12f) {
    constexpr float kGolden = 0.618034f;
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = box_distance(box, round.a + seg * x1, nullptr);
    float f2 = box_distance(box, round.a + seg * x2, nullptr);
    for (int i = 0; i < kSegmentSearchSteps; ++i) {
      if (f1 <= f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - kGolden * (hi - lo);
        f1 = box_distance(box, round.a + seg * x1, nullptr);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + kGolden * (hi - lo);
        f2 = box_distance(box, round.a + seg * x2, nullptr);
      }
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

// Where the segment from `from` along `dir` (t in 0..1) first meets the
// shape; false when it misses or starts inside.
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

bool is_within(const Object& o, const Object* root) {
  for (const Object* p = &o; p != nullptr; p = p->parent())
    if (p == root) return true;
  return false;
}

// A uniform grid over the ground (x, z) holding items by the cells their
// bounds cover. Cells are hashed into buckets laid out in one array by a
// counting sort, so a rebuild costs a pass over the items and reuses its
// memory; within a cell, items keep the order they were inserted in. Items
// too large for the grid sit in a list every query visits.
class Grid {
 public:
  Grid() { finish(); }

  void clear(std::size_t item_count) {
    pending_.clear();
    oversize_.clear();
    if (visited_.size() < item_count) visited_.resize(item_count, 0);
  }

  void insert(std::uint32_t item, const Aabb& b) {
    int x0 = cell(b.min.x), x1 = cell(b.max.x), z0 = cell(b.min.z), z1 = cell(b.max.z);
    if (x1 - x0 >= kMaxCellsPerAxis || z1 - z0 >= kMaxCellsPerAxis) {
      oversize_.push_back(item);
      return;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) pending_.push_back({key(x, z), item});
  }

  void finish() {
    std::size_t buckets = 16;
    while (buckets < pending_.size()) buckets *= 2;
    mask_ = buckets - 1;
    starts_.assign(buckets + 1, 0);
    for (const Entry& e : pending_) ++starts_[bucket(e.key) + 1];
    for (std::size_t i = 0; i < buckets; ++i) starts_[i + 1] += starts_[i];
    fill_.assign(starts_.begin(), starts_.end() - 1);
    entries_.resize(pending_.size());
    for (const Entry& e : pending_) entries_[fill_[bucket(e.key)]++] = e;
  }

  // Calls f once for every item whose cells meet the bounds: the oversize
  // items first, then cell by cell along x and z, within a cell in the
  // order of insertion.
  template <class F>
  void query(const Aabb& b, F&& f) {
    next_stamp();
    auto visit = [&](std::uint32_t item) {
      if (visited_[item] == stamp_) return;
      visited_[item] = stamp_;
      f(item);
    };
    for (std::uint32_t item : oversize_) visit(item);
    int x0 = cell(b.min.x), x1 = cell(b.max.x), z0 = cell(b.min.z), z1 = cell(b.max.z);
    if (x1 - x0 >= kMaxCellsPerAxis || z1 - z0 >= kMaxCellsPerAxis) {
      // Wider than the grid is useful for: every item, by cell then item.
      wide_.clear();
      for (const Entry& e : pending_) wide_.push_back({e.key, e.item, e.item, 0});
      sort_wide(wide_);
      for (const WideEntry& e : wide_) visit(e.item);
      return;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) {
        auto next = cell_items(key(x, z));
        for (std::uint32_t item = 0; next(item);) visit(item);
      }
  }

  // Visits the items of two grids in the order one grid holding both would:
  // `order_a` and `order_b` name each item's place in a common order, which
  // agrees with each grid's order of insertion, and f is given that place.
  template <class OrderA, class OrderB, class F>
  static void query_both(Grid& a, OrderA order_a, Grid& b, OrderB order_b, const Aabb& bounds,
                         F&& f) {
    a.next_stamp();
    b.next_stamp();
    auto visit = [&](Grid& g, std::uint32_t item, std::uint32_t place) {
      if (g.visited_[item] == g.stamp_) return;
      g.visited_[item] = g.stamp_;
      f(place);
    };
    // Two runs of items, each in order, merged.
    auto merge = [&](auto next_a, auto next_b) {
      std::uint32_t ia = 0, ib = 0;
      bool more_a = next_a(ia), more_b = next_b(ib);
      while (more_a || more_b) {
        if (more_a && (!more_b || order_a(ia) < order_b(ib))) {
          visit(a, ia, order_a(ia));
          more_a = next_a(ia);
        } else {
          visit(b, ib, order_b(ib));
          more_b = next_b(ib);
        }
      }
    };
    auto list = [](const std::vector<std::uint32_t>& items) {
      return [&items, i = std::size_t{0}](std::uint32_t& item) mutable {
        if (i == items.size()) return false;
        item = items[i++];
        return true;
      };
    };
    merge(list(a.oversize_), list(b.oversize_));
    int x0 = cell(bounds.min.x), x1 = cell(bounds.max.x);
    int z0 = cell(bounds.min.z), z1 = cell(bounds.max.z);
    if (x1 - x0 >= kMaxCellsPerAxis || z1 - z0 >= kMaxCellsPerAxis) {
      // Wider than the grid is useful for: every item, by cell then place.
      std::vector<WideEntry>& all = a.wide_;
      all.clear();
      for (const Entry& e : a.pending_) all.push_back({e.key, order_a(e.item), e.item, 0});
      for (const Entry& e : b.pending_) all.push_back({e.key, order_b(e.item), e.item, 1});
      sort_wide(all);
      for (const WideEntry& e : all) visit(e.from == 0 ? a : b, e.item, e.place);
      return;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) {
        const std::uint64_t k = key(x, z);
        merge(a.cell_items(k), b.cell_items(k));
      }
  }

 private:
  struct Entry {
    std::uint64_t key;
    std::uint32_t item;
  };
  struct WideEntry {
    std::uint64_t key;
    std::uint32_t place;  // in the order the visits follow
    std::uint32_t item;
    int from;  // which of two merged grids
  };
  static void sort_wide(std::vector<WideEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const WideEntry& x, const WideEntry& y) {
      return x.key != y.key ? x.key < y.key : x.place < y.place;
    });
  }
  void next_stamp() {
    if (++stamp_ == 0) {
      std::fill(visited_.begin(), visited_.end(), 0);
      stamp_ = 1;
    }
  }
  // The items of one cell, in order of insertion, one per call.
  class CellItems {
   public:
    CellItems(const Grid& grid, std::uint64_t k)
        : grid_(grid),
          key_(k),
          i_(grid.starts_[grid.bucket(k)]),
          end_(grid.starts_[grid.bucket(k) + 1]) {}
    bool operator()(std::uint32_t& item) {
      for (; i_ < end_; ++i_)
        if (grid_.entries_[i_].key == key_) {
          item = grid_.entries_[i_++].item;
          return true;
        }
      return false;
    }

   private:
    const Grid& grid_;
    std::uint64_t key_;
    std::uint32_t i_, end_;
  };
  CellItems cell_items(std::uint64_t k) const { return CellItems(*this, k); }
  static int cell(float v) {
    float c = std::floor(v / kGridCell);
    return static_cast<int>(std::clamp(c, -1e6f, 1e6f));
  }
  static std::uint64_t key(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
  }
  std::size_t bucket(std::uint64_t k) const {
    const std::uint64_t mixed = (k ^ (k >> 29)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> 40) & mask_;
  }

  std::vector<Entry> pending_;  // as inserted
  std::vector<Entry> entries_;  // by bucket, each bucket in insertion order
  std::vector<WideEntry> wide_;
  std::vector<std::uint32_t> starts_, fill_;
  std::size_t mask_ = 0;
  std::vector<std::uint32_t> oversize_;
  std::vector<std::uint32_t> visited_;
  std::uint32_t stamp_ = 0;
};

}  // namespace

// --- Components ---------------------------------------------------------------

void Collider::attached() { world().physics().add(*this); }
Collider::~Collider() { world().physics().remove(*this); }

Body* Collider::attached_body() const {
  const std::uint64_t generation = world().hierarchy_generation();
  if (body_generation_ == generation) return body_;
  body_ = nullptr;
  for (const Object* o = &object(); o != nullptr && body_ == nullptr; o = o->parent())
    body_ = o->get<Body>();
  body_generation_ = generation;
  return body_;
}

Vec3 Collider::world_center() const { return object().transform_point(center); }

bool Collider::participating() const {
  return enabled && !object().destroy_pending() && object().active_in_hierarchy();
}

void Collider::world_bounds(Vec3& min, Vec3& max) const {
  WorldShape w = world_shape(*this);
  min = w.bounds.min;
  max = w.bounds.max;
}

float Collider::signed_distance(Vec3 point) const {
  WorldShape w = world_shape(*this);
  if (w.is_box) return box_distance(w, point, nullptr);
  return (point - closest_on_segment(w.a, w.b, point)).length() - w.r;
}

bool Collider::touches(const Collider& other) const {
  WorldShape a = world_shape(*this);
  WorldShape b = world_shape(other);
  if (!overlaps(a.bounds, b.bounds, kSkin)) return false;
  Vec3 normal;
  float depth;
  penetration(a, b, normal, depth);
  return depth >= -kSkin;
}

void Body::attached() { world().physics().add(*this); }
Body::~Body() { world().physics().remove(*this); }
void Body::move_position(Vec3 position) {
  has_target_ = true;
  target_ = position;
}

// --- The world's state ----------------------------------------------------------

struct PhysicsWorld::Impl {
  explicit Impl(World& owner) : world(owner) {}
  World& world;
  // A collider taking part in this step.
  struct Part {
    Collider* collider;
    std::uint32_t slot;
    std::int32_t body;  // index in bodies, or -1 for static scenery
    std::uint32_t serial;
    std::uint32_t stamp;
    bool trigger;
    WorldShape shape;
  };
  struct Contact {
    std::uint64_t key;  // serials of the pair, lower one first
    std::uint32_t stamp_a, stamp_b;
    std::uint32_t slot_a, slot_b;
    Vec3 normal;  // from b toward a
    bool trigger;
    // Indices of the pair's parts in this step, in the order of the key.
    std::uint32_t part_a, part_b;
  };
  // A collider's world shape as last worked out, and what it was made from.
  struct CachedShape {
    std::uint64_t transform_stamp = 0;  // none yet
    Collider::Shape kind{};
    Vec3 center{};
    float radius = 0, height = 0;
    Vec3 size{};
    WorldShape shape{};
  };

  // Registration order; removal leaves a hole until the next step so that
  // indices held while events are delivered stay valid.
  std::vector<Collider*> colliders;
  std::vector<CachedShape> shapes;  // beside colliders
  std::vector<Body*> bodies;
  bool holes = false;
  std::uint32_t next_serial = 1;

  std::vector<Part> parts;
  std::vector<std::uint8_t> body_active;
  std::vector<std::uint8_t> body_pushed;
  std::vector<Vec3> body_move;
  // Parts of each body, in registration order: body_parts[body_first[b] ..
  // body_first[b + 1]).
  std::vector<std::uint32_t> body_first;
  std::vector<std::uint32_t> body_parts;
  std::vector<std::uint32_t> body_fill;
  // What is never pushed: the scenery, kept from step to step by collider
  // slot until a piece of it moves, comes or goes; and the kinematic bodies.
  // Queried together, in the order of the parts.
  Grid scenery_grid;
  Grid kinematic_grid;
  struct SceneryPiece {
    std::uint32_t slot;
    Aabb bounds;
  };
  std::vector<SceneryPiece> scenery_layout, scenery_now;
  // Each collider slot's part in this step (or kNoPart).
  std::vector<std::uint32_t> part_of_slot;
  static constexpr std::uint32_t kNoPart = std::numeric_limits<std::uint32_t>::max();
  Grid moving_grid;  // the other bodies, where they ended this step
  std::vector<std::uint32_t> candidates;
  std::vector<Contact> previous, current, sorted;
  std::vector<std::uint32_t> contact_starts;
  std::vector<Contact> begun;
  // Touches found while pushing bodies out of scenery during the step: a
  // body that hits a wall in one sub-step and slides off in the next has
  // still touched it (a shot fired point-blank into a Drovak).
  std::vector<Contact> pushed_touches;

  void compact();
  // Builds the scenery grid again when the scenery changed.
  void update_scenery_grid();
  template <class F>
  void query_fixed(const Aabb& bounds, F&& f) {
    Grid::query_both(
        scenery_grid, [this](std::uint32_t slot) { return part_of_slot[slot]; }, kinematic_grid,
        [](std::uint32_t part) { return part; }, bounds, f);
  }
  // The collider's world shape, worked out again only when the collider or
  // the transform of its object changed.
  const WorldShape& shape_of(std::size_t slot);
  void gather();
  // Moves the body's object and the shapes of its parts along.
  void translate_body(std::int32_t body, Vec3 offset);
  void move_bodies(float dt);
  void push_out_of_fixed(std::int32_t body);
  void find_contacts();
  // Orders the contacts by key and drops repeated pairs, keeping the first
  // found of each.
  void sort_contacts();
  // The three contact lists take turns (found, sorted, kept for the next
  // step): they grow together, to twice what the last step needed, so that
  // a busier step does not make each of them grow on its own later.
  void keep_room_for_contacts();
  void separate(const Part& a, const Part& b, Vec3 normal, float depth);
  void collect_begun();
  void dispatch();
  void deliver(std::uint32_t receiver_slot, std::uint32_t other_slot, Vec3 normal, bool trigger);
  bool alive(std::uint32_t slot) const {
    return slot < colliders.size() && colliders[slot] != nullptr;
  }
  bool fixed(const Part& p) const {
    return p.body < 0 || bodies[static_cast<std::size_t>(p.body)]->kinematic;
  }
};

void PhysicsWorld::Impl::compact() {
  if (!holes) return;
  std::size_t w = 0;
  for (std::size_t i = 0; i < colliders.size(); ++i)
    if (Collider* c = colliders[i]; c != nullptr) {
      c->physics_index_ = static_cast<std::uint32_t>(w);
      shapes[w] = shapes[i];
      colliders[w++] = c;
    }
  colliders.resize(w);
  shapes.resize(w);
  w = 0;
  for (Body* b : bodies)
    if (b != nullptr) {
      b->physics_index_ = static_cast<std::uint32_t>(w);
      bodies[w++] = b;
    }
  bodies.resize(w);
  holes = false;
}

const WorldShape& PhysicsWorld::Impl::shape_of(std::size_t slot) {
  const Collider& c = *colliders[slot];
  CachedShape& cached = shapes[slot];
  const std::uint64_t stamp = c.object().transform_stamp();
  if (cached.transform_stamp != stamp || cached.kind != c.shape ||
      !same_bits(cached.center, c.center) || !same_bits(cached.radius, c.radius) ||
      !same_bits(cached.height, c.height) || !same_bits(cached.size, c.size)) {
    cached.transform_stamp = stamp;
    cached.kind = c.shape;
    cached.center = c.center;
    cached.radius = c.radius;
    cached.height = c.height;
    cached.size = c.size;
    cached.shape = world_shape(c);
  }
  return cached.shape;
}

void PhysicsWorld::Impl::gather() {
  const std::size_t body_count = bodies.size();
  body_active.assign(body_count, 0);
  body_pushed.assign(body_count, 0);
  body_move.assign(body_count, Vec3{});
  for (std::size_t i = 0; i < body_count; ++i) {
    const Object& o = bodies[i]->object();
    body_active[i] = !o.destroy_pending() && o.active_in_hierarchy();
  }
  parts.clear();
  part_of_slot.assign(colliders.size(), kNoPart);
  world.begin_still_transforms();
  for (std::size_t slot = 0; slot < colliders.size(); ++slot) {
    Collider* c = colliders[slot];
    if (c == nullptr || !c->enabled || c->object().destroy_pending()) continue;
    // Active in the hierarchy, and a stamp that changes whenever the object
    // or an ancestor is activated again, in one walk up.
    bool active = true;
    std::uint32_t activations = 0;
    for (const Object* o = &c->object(); o != nullptr && active; o = o->parent()) {
      active = o->active_self();
      activations += o->activation_count();
    }
    if (!active) continue;
    Body* body = c->attached_body();
    std::int32_t body_index =
        body != nullptr ? static_cast<std::int32_t>(body->physics_index_) : -1;
    if (body != nullptr && !body_active[body->physics_index_]) continue;
    part_of_slot[slot] = static_cast<std::uint32_t>(parts.size());
    parts.push_back({c, static_cast<std::uint32_t>(slot), body_index, c->serial_, activations,
                     c->is_trigger, shape_of(slot)});
  }
  world.end_still_transforms();
  // Group the parts by body (a counting sort keeps registration order).
  body_first.assign(body_count + 1, 0);
  for (const Part& p : parts)
    if (p.body >= 0) ++body_first[static_cast<std::size_t>(p.body) + 1];
  for (std::size_t i = 0; i < body_count; ++i) body_first[i + 1] += body_first[i];
  body_parts.resize(body_first[body_count]);
  body_fill.assign(body_count, 0);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].body < 0) continue;
    auto b = static_cast<std::size_t>(parts[i].body);
    body_parts[body_first[b] + body_fill[b]++] = static_cast<std::uint32_t>(i);
  }
}

void PhysicsWorld::Impl::translate_body(std::int32_t body, Vec3 offset) {
  auto b = static_cast<std::size_t>(body);
  Object& o = bodies[b]->object();
  o.set_position(o.position() + offset);
  for (std::uint32_t k = body_first[b]; k < body_first[b + 1]; ++k) {
    WorldShape& w = parts[body_parts[k]].shape;
    w.a += offset;
    w.b += offset;
    w.c += offset;
    w.bounds.min += offset;
    w.bounds.max += offset;
  }
}

void PhysicsWorld::Impl::move_bodies(float dt) {
  pushed_touches.clear();
  // Kinematic bodies first: they push the others and are never pushed.
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    Body& body = *bodies[i];
    Vec3 move = body.has_target_ ? body.target_ - body.object().position() : body.velocity * dt;
    body.has_target_ = false;
    if (!body_active[i]) continue;
    if (body.kinematic) {
      translate_body(static_cast<std::int32_t>(i), move);
    } else {
      body_move[i] = move;
    }
  }
  kinematic_grid.clear(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i].body >= 0 && fixed(parts[i]))
      kinematic_grid.insert(static_cast<std::uint32_t>(i), parts[i].shape.bounds);
  kinematic_grid.finish();
  update_scenery_grid();

  moving_grid.clear(parts.size());
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (!body_active[i] || bodies[i]->kinematic) continue;
    auto body = static_cast<std::int32_t>(i);
    Vec3 move = body_move[i];
    float feature = std::numeric_limits<float>::max();
    for (std::uint32_t k = body_first[i]; k < body_first[i + 1]; ++k) {
      const Part& p = parts[body_parts[k]];
      if (!p.trigger) feature = std::min(feature, feature_size(p.shape));
    }
    int steps = 1;
    if (feature != std::numeric_limits<float>::max()) {
      float reach = std::max(feature * 0.5f, 1e-3f);
      steps = std::clamp(static_cast<int>(std::ceil(move.length() / reach)), 1, kMaxSubsteps);
    }
    Vec3 part_move = move / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s) {
      translate_body(body, part_move);
      push_out_of_fixed(body);
    }
    for (std::uint32_t k = body_first[i]; k < body_first[i + 1]; ++k)
      moving_grid.insert(body_parts[k], parts[body_parts[k]].shape.bounds);
  }
  moving_grid.finish();
}

void PhysicsWorld::Impl::update_scenery_grid() {
  scenery_now.clear();
  for (const Part& p : parts)
    if (p.body < 0) scenery_now.push_back({p.slot, p.shape.bounds});
  if (scenery_now.size() == scenery_layout.size() &&
      std::equal(scenery_now.begin(), scenery_now.end(), scenery_layout.begin(),
                 [](const SceneryPiece& x, const SceneryPiece& y) { return same_bits(x, y); }))
    return;
  scenery_layout.swap(scenery_now);
  scenery_grid.clear(colliders.size());
  for (const SceneryPiece& piece : scenery_layout) scenery_grid.insert(piece.slot, piece.bounds);
  scenery_grid.finish();
}

void PhysicsWorld::Impl::push_out_of_fixed(std::int32_t body) {
  auto b = static_cast<std::size_t>(body);
  for (int iteration = 0; iteration < kPushIterations; ++iteration) {
    bool pushed = false;
    for (std::uint32_t k = body_first[b]; k < body_first[b + 1]; ++k) {
      const Part& p = parts[body_parts[k]];
      if (p.trigger) continue;
      const Aabb reach = p.shape.bounds;
      query_fixed(reach, [&](std::uint32_t other) {
        const Part& wall = parts[other];
        if (wall.trigger || !overlaps(p.shape.bounds, wall.shape.bounds, 0)) return;
        Vec3 normal;
        float depth;
        penetration(p.shape, wall.shape, normal, depth);
        if (depth <= kSlop) return;
        Vec3 across{normal.x, 0, normal.z};
        float len = across.length();
        if (len < kMinHorizontal) return;
        translate_body(body, across * (depth / (len * len)));
        pushed = true;
        const std::uint32_t lo_index = std::min(body_parts[k], other);
        const std::uint32_t hi_index = std::max(body_parts[k], other);
        const Part& lo = parts[lo_index];
        const Part& hi = parts[hi_index];
        Vec3 n = body_parts[k] < other ? normal : -normal;
        pushed_touches.push_back({(static_cast<std::uint64_t>(lo.serial) << 32) | hi.serial,
                                  lo.stamp, hi.stamp, lo.slot, hi.slot, n, false, lo_index,
                                  hi_index});
      });
    }
    if (!pushed) break;
  }
}

void PhysicsWorld::Impl::separate(const Part& a, const Part& b, Vec3 normal, float depth) {
  Body& ba = *bodies[static_cast<std::size_t>(a.body)];
  Body& bb = *bodies[static_cast<std::size_t>(b.body)];
  Vec3 across{normal.x, 0, normal.z};
  float len = across.length();
  if (len < kMinHorizontal) return;
  Vec3 push = across * (depth / (len * len));
  float ma = std::max(ba.mass, 1e-6f), mb = std::max(bb.mass, 1e-6f);
  body_pushed[static_cast<std::size_t>(a.body)] = 1;
  body_pushed[static_cast<std::size_t>(b.body)] = 1;
  translate_body(a.body, push * (mb / (ma + mb)));
  translate_body(b.body, push * (-ma / (ma + mb)));
}

void PhysicsWorld::Impl::find_contacts() {
  // Only parts of bodies look for partners: scenery never reports against
  // scenery. A pair of two bodies' parts is taken by the lower index only.
  current.clear();
  keep_room_for_contacts();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].body < 0) continue;
    candidates.clear();
    Aabb reach = parts[i].shape.bounds;
    reach.min -= Vec3{kSkin, kSkin, kSkin};
    reach.max += Vec3{kSkin, kSkin, kSkin};
    // The order of the finds does not matter here: they are put in order.
    scenery_grid.query(reach,
                       [&](std::uint32_t slot) { candidates.push_back(part_of_slot[slot]); });
    auto take = [&](std::uint32_t j) {
      if (j > i) candidates.push_back(j);
    };
    kinematic_grid.query(reach, take);
    moving_grid.query(reach, take);
    std::sort(candidates.begin(), candidates.end());
    for (std::uint32_t j : candidates) {
      const auto a_index = static_cast<std::uint32_t>(std::min<std::size_t>(i, j));
      const auto b_index = static_cast<std::uint32_t>(std::max<std::size_t>(i, j));
      const Part& a = parts[a_index];
      const Part& b = parts[b_index];
      if (a.body == b.body) continue;  // one body does not touch itself
      if (!overlaps(a.shape.bounds, b.shape.bounds, kSkin)) continue;
      Vec3 normal;
      float depth;
      penetration(a.shape, b.shape, normal, depth);
      if (depth < -kSkin) continue;
      bool trigger = a.trigger || b.trigger;
      current.push_back({(static_cast<std::uint64_t>(a.serial) << 32) | b.serial, a.stamp, b.stamp,
                         a.slot, b.slot, normal, trigger, a_index, b_index});
      if (!trigger && !fixed(a) && !fixed(b) && depth > kSlop) separate(a, b, normal, depth);
    }
  }
  current.insert(current.end(), pushed_touches.begin(), pushed_touches.end());
  pushed_touches.clear();
  sort_contacts();
  // A body separated from another may now lean into a wall.
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (body_pushed[i]) push_out_of_fixed(static_cast<std::int32_t>(i));
}

void PhysicsWorld::Impl::keep_room_for_contacts() {
  const std::size_t need = previous.size() + pushed_touches.size() + 16;
  if (current.capacity() >= need && sorted.capacity() >= need && previous.capacity() >= need)
    return;
  for (std::vector<Contact>* list : {&current, &sorted, &previous})
    list->reserve(std::max(list->capacity(), 2 * need));
}

void PhysicsWorld::Impl::sort_contacts() {
  // Parts are in registration order, so the key orders pairs by their
  // first part, then by their second. A counting sort by the first part
  // leaves short runs, each nearly in order already (contacts come out
  // part by part), which an insertion sort finishes; both keep the order
  // of equal pairs.
  contact_starts.assign(parts.size() + 1, 0);
  for (const Contact& c : current) ++contact_starts[c.part_a + 1];
  for (std::size_t i = 0; i < parts.size(); ++i) contact_starts[i + 1] += contact_starts[i];
  sorted.resize(current.size());
  for (const Contact& c : current) sorted[contact_starts[c.part_a]++] = c;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i - 1].key <= sorted[i].key) continue;
    Contact moving = sorted[i];
    std::size_t k = i;
    for (; k > 0 && sorted[k - 1].key > moving.key; --k) sorted[k] = sorted[k - 1];
    sorted[k] = moving;
  }
  sorted.erase(std::unique(sorted.begin(), sorted.end(),
                           [](const Contact& x, const Contact& y) { return x.key == y.key; }),
               sorted.end());
  current.swap(sorted);
}

void PhysicsWorld::Impl::collect_begun() {
  // Both lists are sorted by key, the pair's serials, which follow
  // registration order.
  begun.clear();
  std::size_t p = 0;
  for (const Contact& c : current) {
    while (p < previous.size() && previous[p].key < c.key) ++p;
    bool known = p < previous.size() && previous[p].key == c.key &&
                 previous[p].stamp_a == c.stamp_a && previous[p].stamp_b == c.stamp_b;
    if (!known) begun.push_back(c);
  }
  previous.swap(current);
}

void PhysicsWorld::Impl::dispatch() {
  for (const Contact& c : begun) {
    deliver(c.slot_a, c.slot_b, c.normal, c.trigger);
    deliver(c.slot_b, c.slot_a, -c.normal, c.trigger);
  }
}

void PhysicsWorld::Impl::deliver(std::uint32_t receiver_slot, std::uint32_t other_slot, Vec3 normal,
                                 bool trigger) {
  if (!alive(receiver_slot) || !alive(other_slot)) return;
  Collider* receiver = colliders[receiver_slot];
  Collider* other = colliders[other_slot];
  if (!receiver->participating()) return;
  Body* own_body = receiver->attached_body();
  Body* other_body = other->attached_body();
  Collision collision{other_body != nullptr ? &other_body->object() : &other->object(), other,
                      normal};
  Object* parties[2] = {&receiver->object(), nullptr};
  if (own_body != nullptr && &own_body->object() != parties[0]) parties[1] = &own_body->object();
  for (Object* party : parties) {
    if (party == nullptr) continue;
    const std::size_t count = party->components().size();
    for (std::size_t k = 0; k < count && k < party->components().size(); ++k) {
      auto* behaviour = dynamic_cast<Behaviour*>(party->components()[k].get());
      if (behaviour == nullptr) continue;
      // A handler before this one may have switched anything off or removed it.
      if (!alive(receiver_slot) || !alive(other_slot)) return;
      if (!receiver->participating()) return;
      if (party->destroy_pending() || !behaviour->awakened() || !behaviour->active_and_enabled())
        continue;
      if (trigger) {
        behaviour->trigger_entered(*other);
      } else {
        behaviour->collision_entered(collision);
      }
    }
  }
}

// --- PhysicsWorld -------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(new Impl(world)) {
  impl_->colliders.reserve(256);
  impl_->shapes.reserve(256);
  impl_->sorted.reserve(256);
  impl_->bodies.reserve(128);
  impl_->parts.reserve(256);
  impl_->previous.reserve(256);
  impl_->current.reserve(256);
  impl_->begun.reserve(64);
  impl_->candidates.reserve(256);
}

PhysicsWorld::~PhysicsWorld() { delete impl_; }

void PhysicsWorld::add(Collider& c) {
  c.physics_index_ = static_cast<std::uint32_t>(impl_->colliders.size());
  c.serial_ = impl_->next_serial++;
  impl_->colliders.push_back(&c);
  impl_->shapes.emplace_back();
}

void PhysicsWorld::remove(Collider& c) {
  auto& v = impl_->colliders;
  if (c.physics_index_ < v.size() && v[c.physics_index_] == &c) {
    v[c.physics_index_] = nullptr;
    impl_->holes = true;
  }
}

void PhysicsWorld::add(Body& b) {
  world_.hierarchy_changed();
  b.physics_index_ = static_cast<std::uint32_t>(impl_->bodies.size());
  impl_->bodies.push_back(&b);
}

void PhysicsWorld::remove(Body& b) {
  world_.hierarchy_changed();
  auto& v = impl_->bodies;
  if (b.physics_index_ < v.size() && v[b.physics_index_] == &b) {
    v[b.physics_index_] = nullptr;
    impl_->holes = true;
  }
}

void PhysicsWorld::step(float dt) {
  Impl& m = *impl_;
  m.compact();
  m.gather();
  m.move_bodies(dt);
  m.find_contacts();
  m.collect_begun();
  m.dispatch();
  (void)world_;
}

std::size_t PhysicsWorld::contact_count() const { return impl_->previous.size(); }

Collider* PhysicsWorld::linecast(Vec3 from, Vec3 to, const Object* ignore) const {
  LinecastHit hit;
  return linecast(from, to, hit, ignore) ? hit.collider : nullptr;
}

bool PhysicsWorld::linecast(Vec3 from, Vec3 to, LinecastHit& hit, const Object* ignore) const {
  Vec3 dir = to - from;
  Aabb segment{{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)},
               {std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)}};
  float best = std::numeric_limits<float>::max();
  for (std::size_t slot = 0; slot < impl_->colliders.size(); ++slot) {
    Collider* c = impl_->colliders[slot];
    if (c == nullptr || c->is_trigger || !c->participating()) continue;
    if (ignore != nullptr && is_within(c->object(), ignore)) continue;
    const WorldShape& w = impl_->shape_of(slot);
    if (!overlaps(w.bounds, segment, 0)) continue;
    float t;
    Vec3 n;
    bool hits =
        w.is_box ? segment_hits_box(w, from, dir, t, n) : segment_hits_round(w, from, dir, t, n);
    if (hits && t < best) {
      best = t;
      hit.collider = c;
      hit.point = from + dir * t;
      hit.normal = n;
      hit.distance = dir.length() * t;
    }
  }
  return best <= 1;
}

void PhysicsWorld::static_solids(std::vector<const Collider*>& out) const {
  for (const Collider* c : impl_->colliders)
    if (c != nullptr && !c->is_trigger && c->participating() && c->attached_body() == nullptr)
      out.push_back(c);
}

}  // namespace vx
