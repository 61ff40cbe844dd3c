// The solver half of a physics step: gathering the parts that take part,
// moving bodies with solids kept out, separating bodies and finding the
// pairs that touch.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/object.hpp"
#include "platform/physics_state.hpp"
#include "platform/world.hpp"

namespace vx {

using namespace physics;

namespace {

// A float's place in the order of floats, as an unsigned integer; not a
// number goes last.
std::uint32_t sort_order(float v) {
  if (std::isnan(v)) return std::numeric_limits<std::uint32_t>::max();
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

std::uint32_t bits_of(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Overlaps shallower than this are left alone when pushing apart.
constexpr float kSlop = 1e-5f;
// A push whose normal is nearly vertical cannot be done across the ground.
constexpr float kMinHorizontal = 0.3f;
constexpr int kMaxSubsteps = 16;
constexpr int kPushIterations = 3;

}  // namespace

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

const WorldShape& PhysicsWorld::Impl::renew_shape(std::size_t slot) {
  const Collider& c = *colliders[slot];
  CachedShape& cached = shapes[slot];
  const Object& o = c.object();
  const bool same_collider = cached.made_from(c);
  cached.stamp = o.transform_stamp();
  // The world transform is the local one placed in the parent's world
  // frame, which its stamp names; at the top of the tree the frame is the
  // world's own. The centre is the local rotation of the scaled offset plus
  // the local position, carried into the frame, worked out here as the
  // object would. While the frame and the local scale hold, only a box's
  // form turns, and only with the local rotation.
  const Object* parent = o.parent();
  const std::uint64_t frame = parent != nullptr ? parent->transform_stamp() : 0;
  const Vec3 position = o.local_position();
  const Quat rotation = o.local_rotation();
  const Vec3 scale = o.local_scale();
  const bool same_size = cached.from_local_pose && same_collider && cached.frame == frame &&
                         same_bits(cached.scale, scale);
  const bool same_turn = same_size && same_bits(cached.rotation, rotation);
  const bool same_form = same_turn || (same_size && c.shape != Collider::Shape::box);
  if (same_turn && same_bits(cached.position, position)) return cached.shape;
  if (!same_turn) {
    cached.offset =
        rotation * Vec3{c.center.x * scale.x, c.center.y * scale.y, c.center.z * scale.z};
    cached.rotation = rotation;
  }
  cached.position = position;
  cached.version = ++shape_versions;
  const Vec3 local_centre = cached.offset + position;
  const Vec3 centre = parent != nullptr ? parent->transform_point(local_centre) : local_centre;
  if (same_form) {
    move_shape_to(cached.form, centre, cached.shape);
    return cached.shape;
  }
  cached.from_local_pose = true;
  cached.frame = frame;
  cached.keep_values_of(c);
  cached.scale = scale;
  // Under a parent the form is made from the world rotation and scale.
  cached.form =
      parent == nullptr
          ? shape_form(c, rotation, scale)
          : shape_form(c, c.shape == Collider::Shape::box ? o.rotation() : Quat{}, o.lossy_scale());
  cached.shape = place_shape(cached.form, centre);
  return cached.shape;
}

void PhysicsWorld::Impl::gather() {
  const std::size_t body_count = bodies.size();
  body_active.assign(body_count, 0);
  body_pushed.assign(body_count, 0);
  body_move.assign(body_count, Vec3{});
  body_travel.assign(body_count, Vec3{});
  active_bodies.clear();
  for (std::size_t i = 0; i < body_count; ++i) {
    const Object& o = bodies[i]->object();
    if (o.destroy_pending() || !o.active_in_hierarchy()) {
      // A place asked of a body put away is not kept for when it comes back.
      bodies[i]->has_target_ = false;
      continue;
    }
    body_active[i] = 1;
    active_bodies.push_back(static_cast<std::uint32_t>(i));
  }
  // The parts of the last step are written again in place; while every
  // one is of the same collider slot and body as before, the parts of each
  // slot and of each body are those found then.
  bool same_parts = part_of_slot.size() == colliders.size() && body_first.size() == body_count + 1;
  std::size_t count = 0;
  // A collider keeps the body it found while no object changed parent and
  // no body came or went; asked here without a call for each collider.
  const std::uint64_t generation = world.hierarchy_generation();
  for (std::size_t slot = 0; slot < colliders.size(); ++slot) {
    Collider* c = colliders[slot];
    if (c == nullptr || !c->enabled) continue;
    const Object& object = c->object();
    if (object.destroy_pending() || !object.active_in_hierarchy()) continue;
    Body* body = c->body_generation_ == generation ? c->body_ : c->attached_body();
    std::int32_t body_index =
        body != nullptr ? static_cast<std::int32_t>(body->physics_index_) : -1;
    if (body != nullptr && !body_active[body->physics_index_]) continue;
    if (count == parts.size()) parts.emplace_back();
    Part& part = parts[count++];
    if (part.slot != slot || part.body != body_index) {
      same_parts = false;
      part.slot = static_cast<std::uint32_t>(slot);
      part.body = body_index;
      part.shape_version = 0;
    }
    part.serial = c->serial_;
    // Moves on whenever the object or an ancestor is activated again.
    part.stamp = object.hierarchy_activations();
    part.trigger = c->is_trigger;
    const WorldShape& shape = shape_of(slot);
    if (body_index >= 0) {
      part.shape = shape;
    } else if (const std::uint64_t version = shapes[slot].version; part.shape_version != version) {
      part.shape = shape;
      part.shape_version = version;
      scenery_touched = true;
    }
  }
  if (count != parts.size()) {
    parts.resize(count);
    same_parts = false;
  }
  parts_kept = same_parts;
  if (same_parts) return;
  scenery_touched = true;
  part_of_slot.assign(colliders.size(), kNoPart);
  for (std::size_t i = 0; i < parts.size(); ++i)
    part_of_slot[parts[i].slot] = static_cast<std::uint32_t>(i);
  // Group the parts by body, in registration order.
  group_by_key(
      parts, body_count, [](const Part& p) { return std::int64_t{p.body}; },
      [](const Part&, std::size_t i) { return static_cast<std::uint32_t>(i); }, body_first,
      body_fill, body_parts);
}

void PhysicsWorld::Impl::translate_body(std::int32_t body, Vec3 offset) {
  auto b = static_cast<std::size_t>(body);
  body_travel[b] += offset;
  for (std::uint32_t k = body_first[b]; k < body_first[b + 1]; ++k) {
    WorldShape& w = parts[body_parts[k]].shape;
    // A box is read by its centre alone and a round shape by its segment
    // alone, so only those follow.
    if (w.is_box) {
      w.c += offset;
    } else {
      w.a += offset;
      w.b += offset;
    }
    w.bounds.min += offset;
    w.bounds.max += offset;
  }
}

void PhysicsWorld::Impl::move_bodies(float dt) {
  pushed_touches.clear();
  if (!parts_kept) list_body_parts();
  // Kinematic bodies first: they push the others and are never pushed.
  for (const std::uint32_t i : active_bodies) {
    Body& body = *bodies[i];
    const bool to_target = body.has_target_;
    body.has_target_ = false;
    Vec3 move = to_target ? body.target_ - body.object().position() : body.velocity * dt;
    if (body.kinematic) {
      translate_body(static_cast<std::int32_t>(i), move);
    } else {
      body_move[i] = move;
    }
  }
  update_kinematic_grid();
  update_scenery_grid();
  make_room_for_fixed_finds();

  for (const std::uint32_t i : active_bodies) {
    if (bodies[i]->kinematic) continue;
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
  }
}

void PhysicsWorld::Impl::list_body_parts() {
  body_part_list.clear();
  body_rank.resize(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i].body >= 0) {
      body_rank[i] = static_cast<std::uint32_t>(body_part_list.size());
      body_part_list.push_back(static_cast<std::uint32_t>(i));
    }
}

void PhysicsWorld::Impl::update_kinematic_grid() {
  std::size_t kept = 0;
  bool same = true;
  for (const std::uint32_t i : body_part_list) {
    const Part& p = parts[i];
    if (!bodies[static_cast<std::size_t>(p.body)]->kinematic) continue;
    if (kept == kinematic_layout.size() || kinematic_layout[kept].slot != p.slot ||
        !kinematic_layout[kept].cells.hold(p.shape.bounds)) {
      same = false;
      break;
    }
    ++kept;
  }
  if (same && kept == kinematic_layout.size()) return;
  kinematic_layout.clear();
  kinematic_grid.clear(colliders.size());
  for (const std::uint32_t i : body_part_list)
    if (const Part& p = parts[i]; bodies[static_cast<std::size_t>(p.body)]->kinematic) {
      kinematic_layout.push_back({p.slot, Grid::cells_of(p.shape.bounds)});
      kinematic_grid.insert(p.slot, kinematic_layout.back().cells);
    }
  kinematic_grid.finish();
  ++kinematic_version;
}

void PhysicsWorld::Impl::make_room_for_fixed_finds() {
  const std::size_t need = scenery_layout.size() + kinematic_layout.size();
  if (fixed_finds.size() >= colliders.size() && fixed_finds_room >= need) return;
  fixed_finds_room = std::max(fixed_finds_room, 2 * need);
  if (fixed_finds.size() < colliders.size()) fixed_finds.resize(colliders.size());
  for (FixedFinds& finds : fixed_finds) finds.slots.reserve(fixed_finds_room);
}

void PhysicsWorld::Impl::find_fixed(FixedFinds& finds, const Aabb& bounds) {
  const Grid::Cells cells = Grid::cells_of(bounds);
  if (finds.scenery_version == scenery_version && finds.kinematic_version == kinematic_version &&
      finds.cells == cells)
    return;
  finds.scenery_version = scenery_version;
  finds.kinematic_version = kinematic_version;
  finds.cells = cells;
  finds.slots.clear();
  // Both grids hold slots, and the order of slots is the order of parts.
  const auto by_slot = [](std::uint32_t slot) { return slot; };
  Grid::query_both(scenery_grid, by_slot, kinematic_grid, by_slot, bounds,
                   [&](std::uint32_t slot) { finds.slots.push_back(slot); });
}

void PhysicsWorld::Impl::update_scenery_grid() {
  if (!scenery_touched) return;
  scenery_touched = false;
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
  ++scenery_version;
  make_room_for_scenery_finds();
}

void PhysicsWorld::Impl::make_room_for_scenery_finds() {
  if (scenery_finds.size() < colliders.size()) scenery_finds.resize(colliders.size());
  for (SceneryFinds& finds : scenery_finds) finds.slots.reserve(scenery_layout.size());
}

const std::vector<std::uint32_t>& PhysicsWorld::Impl::find_scenery_near(SceneryFinds& finds,
                                                                        const Aabb& reach) {
  const Grid::Cells cells = Grid::cells_of(reach);
  if (finds.version != scenery_version || !(finds.cells == cells)) {
    finds.version = scenery_version;
    finds.cells = cells;
    finds.slots.clear();
    scenery_grid.query(reach, [&](std::uint32_t slot) { finds.slots.push_back(slot); });
    std::sort(finds.slots.begin(), finds.slots.end());
  }
  return finds.slots;
}

void PhysicsWorld::Impl::push_out_of_fixed(std::int32_t body) {
  auto b = static_cast<std::size_t>(body);
  for (int iteration = 0; iteration < kPushIterations; ++iteration) {
    bool pushed = false;
    for (std::uint32_t k = body_first[b]; k < body_first[b + 1]; ++k) {
      const Part& p = parts[body_parts[k]];
      if (p.trigger) continue;
      const Aabb reach = p.shape.bounds;
      query_fixed(p.slot, reach, [&](std::uint32_t other) {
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

void PhysicsWorld::Impl::find_body_pairs() {
  // Sweep along x: with the parts in order of where their bounds begin,
  // each part's partners are the ones after it that begin before it ends.
  // Bounds that are not numbers meet nothing; they go last. Each key is the
  // order of the beginning in the high half (the float's bits made to sort
  // as integers) and the part in the low half; the boxes are then laid out
  // in that order, side by side, for the scan.
  // While the parts are those of the last step, its order is kept and
  // mended, as bodies move little in a step.
  if (parts_kept) {
    for (std::uint64_t& key : sweep) {
      const auto i = static_cast<std::uint32_t>(key);
      key = std::uint64_t{sort_order(parts[i].shape.bounds.min.x)} << 32 | i;
    }
    for (std::size_t k = 1; k < sweep.size(); ++k) {
      const std::uint64_t moving = sweep[k];
      std::size_t at = k;
      for (; at > 0 && sweep[at - 1] > moving; --at) sweep[at] = sweep[at - 1];
      sweep[at] = moving;
    }
  } else {
    sweep.clear();
    for (const std::uint32_t i : body_part_list)
      sweep.push_back(std::uint64_t{sort_order(parts[i].shape.bounds.min.x)} << 32 | i);
    std::sort(sweep.begin(), sweep.end());
  }
  const std::size_t n = sweep.size();
  sweep_boxes.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const auto index = static_cast<std::uint32_t>(sweep[k]);
    const Part& p = parts[index];
    const Aabb& b = p.shape.bounds;
    sweep_boxes[k] = {b.min, b.max + Vec3{kSkin, kSkin, kSkin}, p.body, body_rank[index]};
  }
  // Whether the bounds meet within the skin, as overlaps() tells, with the
  // skin added once per box and the test along x already made.
  auto meet_across = [](const SweepBox& a, const SweepBox& b) {
    return a.min.z <= b.reach.z && b.min.z <= a.reach.z && a.min.y <= b.reach.y &&
           b.min.y <= a.reach.y && a.min.x <= b.reach.x;
  };
  body_pairs.clear();
  for (std::size_t p = 0; p < n; ++p) {
    const SweepBox& a = sweep_boxes[p];
    for (std::size_t q = p + 1; q < n; ++q) {
      const SweepBox& b = sweep_boxes[q];
      if (!(b.min.x <= a.reach.x)) break;
      if (a.body == b.body || !meet_across(a, b)) continue;
      body_pairs.push_back({std::min(a.rank, b.rank), std::max(a.rank, b.rank)});
    }
  }
  group_by_key(
      body_pairs, body_part_list.size(), [](const BodyPair& pair) { return std::int64_t{pair.lo}; },
      [this](const BodyPair& pair, std::size_t) { return body_part_list[pair.hi]; }, partner_first,
      partner_fill, partners);
}

void PhysicsWorld::Impl::find_contacts() {
  // Only parts of bodies look for partners: scenery never reports against
  // scenery. A pair of two bodies' parts is taken by the lower index only.
  // Pairs of bodies are those whose bounds met when the search began; the
  // bodies two of them push apart may meet others only in the next step.
  current.clear();
  keep_room_for_contacts();
  find_body_pairs();
  if (scenery_finds.size() < colliders.size()) make_room_for_scenery_finds();
  bool separated = false;
  for (std::size_t rank = 0; rank < body_part_list.size(); ++rank) {
    const std::size_t i = body_part_list[rank];
    Aabb reach = parts[i].shape.bounds;
    reach.min -= Vec3{kSkin, kSkin, kSkin};
    reach.max += Vec3{kSkin, kSkin, kSkin};
    // The part's partners in order of their parts: the scenery found in the
    // grid about it (in order of slot, which is the order of the parts) and
    // the bodies' parts after it whose bounds met its own, merged. Scenery
    // is kept only where its bounds meet the part's as they are now; the
    // bodies' parts only while nothing has moved since their bounds met.
    const std::vector<std::uint32_t>& scenery = scenery_near(parts[i], reach);
    std::uint32_t* next_partner = partners.data() + partner_first[rank];
    std::uint32_t* const partners_end = partners.data() + partner_first[rank + 1];
    // A part has a partner or two: put in order by hand, as a call to sort
    // costs more.
    for (std::uint32_t* p = next_partner; p != partners_end; ++p)
      for (std::uint32_t* q = p; q != next_partner && q[-1] > q[0]; --q) std::swap(q[-1], q[0]);
    std::size_t next_scenery = 0;
    bool moved = separated;
    for (;;) {
      const std::uint32_t scenery_j =
          next_scenery < scenery.size() ? part_of_slot[scenery[next_scenery]] : kNoPart;
      const std::uint32_t partner_j = next_partner != partners_end ? *next_partner : kNoPart;
      if (scenery_j == kNoPart && partner_j == kNoPart) break;
      const bool from_scenery = scenery_j < partner_j;
      const std::uint32_t j = from_scenery ? scenery_j : partner_j;
      if (from_scenery) {
        ++next_scenery;
      } else {
        ++next_partner;
      }
      const auto a_index = static_cast<std::uint32_t>(std::min<std::size_t>(i, j));
      const auto b_index = static_cast<std::uint32_t>(std::max<std::size_t>(i, j));
      const Part& a = parts[a_index];
      const Part& b = parts[b_index];
      if ((from_scenery || moved) && !overlaps(a.shape.bounds, b.shape.bounds, kSkin)) continue;
      if (surely_apart(a.shape, b.shape, kSkin)) continue;
      Vec3 normal;
      float depth;
      penetration(a.shape, b.shape, normal, depth);
      if (depth < -kSkin) continue;
      bool trigger = a.trigger || b.trigger;
      current.push_back({(static_cast<std::uint64_t>(a.serial) << 32) | b.serial, a.stamp, b.stamp,
                         a.slot, b.slot, normal, trigger, a_index, b_index});
      if (!trigger && !fixed(a) && !fixed(b) && depth > kSlop) {
        separate(a, b, normal, depth);
        // Bounds that did not meet may meet now.
        separated = true;
        moved = true;
      }
    }
  }
  current.insert(current.end(), pushed_touches.begin(), pushed_touches.end());
  pushed_touches.clear();
  sort_contacts();
  // A body separated from another may now lean into a wall.
  for (const std::uint32_t i : active_bodies)
    if (body_pushed[i]) push_out_of_fixed(static_cast<std::int32_t>(i));
}

void PhysicsWorld::Impl::place_bodies() {
  // Only an active body moves in a step.
  for (const std::uint32_t i : active_bodies) {
    const Vec3 travel = body_travel[i];
    // Zeros of either sign, told by their bits (all but the sign clear) at
    // once rather than by three comparisons.
    if (((bits_of(travel.x) | bits_of(travel.y) | bits_of(travel.z)) & 0x7fffffffu) == 0) continue;
    Object& o = bodies[i]->object();
    o.set_position(o.position() + travel);
  }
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
  // first part, then by their second. A few contacts are put in order by an
  // insertion sort alone; more are first laid out by their first part with
  // a counting sort, which leaves short runs, each nearly in order already
  // (contacts come out part by part), for the insertion sort to finish.
  // Both keep the order of equal pairs.
  constexpr std::size_t kFewContacts = 32;
  if (current.size() > kFewContacts) {
    group_by_key(
        current, parts.size(), [](const Contact& c) { return std::int64_t{c.part_a}; },
        [](const Contact& c, std::size_t) { return c; }, contact_starts, contact_fill, sorted);
    current.swap(sorted);
  }
  for (std::size_t i = 1; i < current.size(); ++i) {
    if (current[i - 1].key <= current[i].key) continue;
    Contact moving = current[i];
    std::size_t k = i;
    for (; k > 0 && current[k - 1].key > moving.key; --k) current[k] = current[k - 1];
    current[k] = moving;
  }
  current.erase(std::unique(current.begin(), current.end(),
                            [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                current.end());
}

}  // namespace vx
