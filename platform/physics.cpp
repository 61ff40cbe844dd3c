/*
 * Ties colliders and bodies to the physics world of their scene, runs the fixed step and answers
 * geometric queries. Components register when attached and deregister in their destructors, which
 * empties their slot in the shared lists; a step starts by compacting those lists and ends by
 * handing new contacts to behaviours. Queries on a single collider build its shape from the
 * object's transform at the time of the call, while line casts walk the registered slots.
 */
#include "platform/physics.hpp"

#include <algorithm>
#include <limits>

#include "platform/object.hpp"
#include "platform/physics_state.hpp"
#include "platform/world.hpp"

namespace vx {

using namespace physics;

namespace {

// The root counts as within itself. A null root matches nothing, since the walk ends before
// comparing with null.
bool is_within(const Object& o, const Object* root) {
  for (const Object* p = &o; p != nullptr; p = p->parent())
    if (p == root) return true;
  return false;
}

}  // namespace

// --- Components ---------------------------------------------------------------

void Collider::attached() { world().physics().add(*this); }
Collider::~Collider() { world().physics().remove(*this); }

Body* Collider::attached_body() const {
  const std::uint64_t generation = world().hierarchy_generation();
  // Adding or removing a body calls hierarchy_changed, so a remembered pointer is not used past
  // the body it names. A search that found no body is remembered too.
  if (body_generation_ == generation) return body_;
  body_ = nullptr;
  for (const Object* o = &object(); o != nullptr && body_ == nullptr; o = o->parent())
    body_ = o->get<Body>();
  body_generation_ = generation;
  return body_;
}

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
  // Measured from the core segment, then less the radius; a sphere's segment has both ends at its
  // centre.
  return (point - closest_on_segment(w.a, w.b, point)).length() - w.r;
}

bool Collider::touches(const Collider& other) const {
  WorldShape a = world_shape(*this);
  WorldShape b = world_shape(other);
  if (!overlaps(a.bounds, b.bounds, kSkin)) return false;
  Vec3 normal;
  float depth;
  penetration(a, b, normal, depth);
  // Depth is negative across a gap, so shapes up to kSkin apart still count as touching.
  return depth >= -kSkin;
}

void Body::attached() { world().physics().add(*this); }
Body::~Body() { world().physics().remove(*this); }
void Body::move_position(Vec3 position) {
  // Only records the target; a second call before the step replaces the first.
  has_target_ = true;
  target_ = position;
}

// --- PhysicsWorld -------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(new Impl(world)) {
  impl_->colliders.reserve(256);
  impl_->shapes.reserve(256);
  impl_->sorted.reserve(256);
  impl_->bodies.reserve(128);
  impl_->active_bodies.reserve(128);
  impl_->parts.reserve(256);
  impl_->previous.reserve(256);
  impl_->current.reserve(256);
  impl_->begun.reserve(64);
  // The step's own lists, by the same numbers, so that a battle whose crowd
  // reaches its peak late does not allocate then.
  impl_->part_of_slot.reserve(256);
  impl_->body_first.reserve(129);
  impl_->body_fill.reserve(129);
  impl_->body_parts.reserve(256);
  impl_->contact_starts.reserve(257);
  impl_->contact_fill.reserve(257);
  impl_->body_pairs.reserve(512);
  impl_->body_part_list.reserve(256);
  impl_->body_rank.reserve(256);
  impl_->kinematic_layout.reserve(128);
}

PhysicsWorld::~PhysicsWorld() { delete impl_; }

void PhysicsWorld::add(Collider& c) {
  c.physics_index_ = static_cast<std::uint32_t>(impl_->colliders.size());
  c.serial_ = impl_->next_serial++;
  impl_->colliders.push_back(&c);
  // Shapes run parallel to colliders, one entry per slot.
  impl_->shapes.emplace_back();
}

void PhysicsWorld::remove(Collider& c) {
  auto& v = impl_->colliders;
  // The pointer check matters because an index starts at 0: a collider that was never added must
  // not clear another's slot. The slot is nulled, not erased, so the other colliders' indices stay
  // valid.
  if (c.physics_index_ < v.size() && v[c.physics_index_] == &c) {
    v[c.physics_index_] = nullptr;
    impl_->holes = true;
  }
}

void PhysicsWorld::add(Body& b) {
  impl_->world.hierarchy_changed();
  b.physics_index_ = static_cast<std::uint32_t>(impl_->bodies.size());
  impl_->bodies.push_back(&b);
}

void PhysicsWorld::remove(Body& b) {
  impl_->world.hierarchy_changed();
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
  m.place_bodies();
  // Compares this step's contacts with the last step's, then swaps the lists, so it runs once per
  // step and before the handlers in dispatch.
  m.collect_begun();
  m.dispatch();
}

// After the swap in collect_begun, the latest contacts are in previous.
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
    // The strict comparison leaves a tie with the earlier slot.
    if (hits && t < best) {
      best = t;
      hit.collider = c;
      hit.point = from + dir * t;
      hit.normal = n;
      // Since dir is not normalised, t is a fraction of the segment: a hit at t = 0.25 on a
      // segment 8 long is at distance 2.
      hit.distance = dir.length() * t;
    }
  }
  // Hits have t of at most 1, so the starting maximum means none was found, and hit is then left
  // as the caller passed it.
  return best <= 1;
}

// Appends to out without clearing it.
void PhysicsWorld::static_solids(std::vector<const Collider*>& out) const {
  for (const Collider* c : impl_->colliders)
    if (c != nullptr && !c->is_trigger && c->participating() && c->attached_body() == nullptr)
      out.push_back(c);
}

}  // namespace vx
