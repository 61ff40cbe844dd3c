/*
 * Keeps a tree of objects whose world transform and activity are worked out from local values only
 * when read. A change marks the object stale and passes the mark down; a later read renews the
 * parent first, then the object, and refills the cached value it needs. Reparenting marks both
 * kinds of state, since both depend on the chain of parents. Objects own their components, and
 * switching one on awakens the behaviours below it that now have an active chain.
 */
#include "platform/object.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"
#include "platform/world.hpp"

namespace vx {

World& Component::world() const { return object_->world(); }

World* object_world(const Object& object) { return &object.world(); }
ObjectId object_id(const Object& object) { return object.id(); }

Object::Object(World& world, ObjectId id, std::string object_name)
    : name(std::move(object_name)), world_(&world), id_(id) {}

Object::~Object() {
  // Components go first, last made first, while the object is still whole.
  while (!components_.empty()) components_.pop_back();
}

void Object::set_active(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (active) ++activations_;
  if (!activity_stale_) mark_activity_stale();
  if (active && active_in_hierarchy()) on_hierarchy_activated();
}

// An inactive object ends the walk, so behaviours beneath it wait until it is switched on itself.
// Those already awakened are skipped.
void Object::on_hierarchy_activated() {
  if (!active_) return;
  for (const auto& c : components_)
    if (Behaviour* b = c->as_behaviour(); b != nullptr && !b->awakened()) world_->awaken(*b);
  for (Object* child : children_) child->on_hierarchy_activated();
}

void Object::set_parent(Object* new_parent, bool keep_world) {
  if (new_parent == parent_ || new_parent == this) return;
  world_->hierarchy_changed();
  // Read before relinking, while the old parent still defines the world pose; written back below,
  // it becomes local values under the new parent. Scale is not preserved.
  Vec3 world_pos = position();
  Quat world_rot = rotation();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = new_parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  transform_changed();
  if (!activity_stale_) mark_activity_stale();
  if (keep_world) {
    set_position(world_pos);
    set_rotation(world_rot);
  }
}

// Depth first: a match deep under the first child wins over a direct second child of the same
// name.
Object* Object::find_child(std::string_view child_name) const {
  for (Object* child : children_) {
    if (child->name == child_name) return child;
    if (Object* deeper = child->find_child(child_name)) return deeper;
  }
  return nullptr;
}

void Object::mark_transform_stale() {
  transform_stale_ = true;
  // Children no one has read since the last marking are marked still.
  if (!child_made_current_) return;
  child_made_current_ = false;
  for (Object* child : children_) child->transform_changed();
}

std::uint64_t Object::renew_stamp() const {
  // The parent first: an object current under a stale parent would not be
  // marked when the parent next changes.
  if (parent_ != nullptr) {
    parent_->transform_stamp();
    parent_->child_made_current_ = true;
  }
  transform_stale_ = false;
  stamp_ = world_->next_transform_stamp();
  // Position, rotation and scale are each recomputed on their next read, so unread ones cost
  // nothing.
  has_world_position_ = has_world_rotation_ = has_world_scale_ = false;
  return stamp_;
}

void Object::mark_activity_stale() {
  activity_stale_ = true;
  // A stale child can be skipped because its descendants are stale already: renewing any of them
  // renews its parents first.
  for (Object* child : children_)
    if (!child->activity_stale_) child->mark_activity_stale();
}

void Object::renew_activity() const {
  // The parent first, as for the world transform.
  const bool parent_active = parent_ == nullptr || parent_->active_in_hierarchy();
  active_in_hierarchy_ = active_ && parent_active;
  // Adds up switch-ons along the chain: 2 here and 3 above give 5. An off and on between two reads
  // therefore still shows, though the active flag looks unchanged.
  hierarchy_activations_ =
      activations_ + (parent_ != nullptr ? parent_->hierarchy_activations_ : 0);
  activity_stale_ = false;
}

Vec3 Object::lossy_scale() const {
  if (parent_ == nullptr) return local_scale_;
  transform_stamp();
  if (!has_world_scale_) {
    Vec3 s = local_scale_;
    for (const Object* p = parent_; p != nullptr; p = p->parent_)
      s = {s.x * p->local_scale_.x, s.y * p->local_scale_.y, s.z * p->local_scale_.z};
    world_scale_ = s;
    has_world_scale_ = true;
  }
  return world_scale_;
}

// Each level scales, then rotates, then moves: x = 1 under scale 2, unrotated at 5, gives 7.
Vec3 Object::transform_point(Vec3 p) const {
  const Object* o = this;
  while (o != nullptr) {
    p = {p.x * o->local_scale_.x, p.y * o->local_scale_.y, p.z * o->local_scale_.z};
    p = o->local_rotation_ * p + o->local_position_;
    o = o->parent_;
  }
  return p;
}

// Needs a parent. The stamp comes first because renewing it clears the cached flags tested next.
Vec3 Object::derived_position() const {
  transform_stamp();
  if (!has_world_position_) {
    world_position_ = parent_->transform_point(local_position_);
    has_world_position_ = true;
  }
  return world_position_;
}

void Object::place_under_parent(Vec3 world_position) {
  Vec3 rel = parent_->rotation().inverse() * (world_position - parent_->position());
  Vec3 s = parent_->lossy_scale();
  // Undoes the parent's scale per axis; a zero scale cannot be divided out, so that axis becomes
  // 0.
  set_local_position(
      {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0});
}

Quat Object::derived_rotation() const {
  transform_stamp();
  if (!has_world_rotation_) {
    Quat q = local_rotation_;
    for (const Object* p = parent_; p != nullptr; p = p->parent_) q = p->local_rotation_ * q;
    world_rotation_ = q;
    has_world_rotation_ = true;
  }
  return world_rotation_;
}

void Object::turn_under_parent(Quat world_rotation) {
  set_local_rotation((parent_->rotation().inverse() * world_rotation).normalized());
}

void Object::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Set before attached() runs, so the hook can already reach its object and world.
  c.object_ = this;
  c.behaviour_ = dynamic_cast<Behaviour*>(&c);
  components_.push_back(std::move(component));
  c.attached();
  if (c.behaviour_ != nullptr) world_->register_behaviour(*c.behaviour_);
}

}  // namespace vx
