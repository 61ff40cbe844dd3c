#pragma once
// A scene object: name, tag, its own active flag, a place in the tree of
// objects, a transform (local position, rotation, scale) and components.
// It is active in the hierarchy when it and all its parents are active.
// Objects, like their components and lists, live in recycled blocks, so
// copies made and removed all battle long allocate nothing once warm.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/recycled_memory.hpp"
#include "platform/ref.hpp"

namespace vx {

class Behaviour;

class Object : public recycled::Recycled {
 public:
  Object(World& world, ObjectId id, std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  std::string name;
  std::string tag = "Untagged";

  World& world() const { return *world_; }
  ObjectId id() const { return id_; }
  bool destroy_pending() const { return destroy_pending_; }

  // Activation.
  bool active_self() const { return active_; }
  // Kept like the world transform: worked out again only after this object
  // or an ancestor was switched or moved to another parent.
  bool active_in_hierarchy() const {
    if (activity_stale_) renew_activity();
    return active_in_hierarchy_;
  }
  void set_active(bool active);
  // How many times the object turned active; physics starts an object's
  // contacts afresh when this moves on (a pooled object brought back).
  std::uint32_t activation_count() const { return activations_; }
  // The activation counts of the object and all its ancestors added up: it
  // moves on whenever the object or an ancestor turns active again.
  std::uint32_t hierarchy_activations() const {
    if (activity_stale_) renew_activity();
    return hierarchy_activations_;
  }

  // Tree.
  Object* parent() const { return parent_; }
  const recycled::Vector<Object*>& children() const { return children_; }
  // Keeps the local pose unless keep_world is set.
  void set_parent(Object* parent, bool keep_world = false);
  // The first descendant with this name, depth first, inactive ones included.
  Object* find_child(std::string_view child_name) const;

  // Transform. Local values are stored; world values are derived. A write
  // that changes a local value (bit for bit: the same bits again are no
  // change, -0 against 0 or a NaN are) marks the world transform of the
  // object and of its descendants as changed, which is how every cache of
  // a derived value learns of it; an object marked already needs no
  // comparing. The local rotation is kept as written; set_rotation
  // normalises.
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 position) {
    if (!transform_stale_ && !same_bits(position, local_position_)) mark_transform_stale();
    local_position_ = position;
  }
  void set_local_rotation(Quat rotation) {
    if (!transform_stale_ && !same_bits(rotation, local_rotation_)) mark_transform_stale();
    local_rotation_ = rotation;
  }
  void set_local_scale(Vec3 scale) {
    if (!transform_stale_ && !same_bits(scale, local_scale_)) mark_transform_stale();
    local_scale_ = scale;
  }

  // At the top of the tree the world pose is the local one, read and
  // written here without a call: agents, shots and bodies move every step.
  Vec3 position() const { return parent_ == nullptr ? local_position_ : derived_position(); }
  void set_position(Vec3 world_position) {
    if (parent_ == nullptr)
      set_local_position(world_position);
    else
      place_under_parent(world_position);
  }
  Quat rotation() const { return parent_ == nullptr ? local_rotation_ : derived_rotation(); }
  void set_rotation(Quat world_rotation) {
    if (parent_ == nullptr)
      set_local_rotation(world_rotation.normalized());
    else
      turn_under_parent(world_rotation);
  }
  Vec3 euler_angles() const { return rotation().euler_angles(); }
  void set_euler_angles(Vec3 degrees) { set_rotation(Quat::euler(degrees)); }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  // Moves along the object's own axes.
  void translate_local(Vec3 offset) { set_position(position() + rotation() * offset); }
  Vec3 lossy_scale() const;
  Vec3 transform_point(Vec3 local_point) const;
  // Names the present state of the world transform: it changes whenever
  // the local values of this object or of an ancestor, or the parent, have
  // changed since the last call. Caches of derived world values keep it.
  // No two objects' stamps are alike, and none is zero.
  std::uint64_t transform_stamp() const { return transform_stale_ ? renew_stamp() : stamp_; }

  // Components.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    attach(std::move(owned));
    return component;
  }

  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
  }

  template <class T>
  void get_all(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
  }

  // This object first, then its descendants depth first.
  template <class T>
  T* get_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy()) return nullptr;
    if (T* own = get<T>()) return own;
    for (Object* child : children_)
      if (T* found = child->get_in_children<T>(include_inactive)) return found;
    return nullptr;
  }

  const recycled::Vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  void attach(std::unique_ptr<Component> component);
  // The world pose of an object under a parent, and setting it.
  Vec3 derived_position() const;
  void place_under_parent(Vec3 world_position);
  Quat derived_rotation() const;
  void turn_under_parent(Quat world_rotation);
  void on_hierarchy_activated();
  // Marks the world transform of this object and its descendants changed.
  // A changed object's descendants are all marked already, and an object
  // is only made current after its parent, so the marking stops at the
  // first object found marked, and at an object none of whose children was
  // made current since it last marked them.
  void transform_changed() {
    if (!transform_stale_) mark_transform_stale();
  }
  void mark_transform_stale();
  std::uint64_t renew_stamp() const;
  // The same for being active in the hierarchy.
  void mark_activity_stale();
  void renew_activity() const;

  World* world_;
  ObjectId id_;
  bool active_ = true;
  std::uint32_t activations_ = 0;
  bool destroy_pending_ = false;
  Object* parent_ = nullptr;
  recycled::Vector<Object*> children_;
  recycled::Vector<std::unique_ptr<Component>> components_;

  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_{1, 1, 1};
  // Whether it is active in the hierarchy and the activations up its tree,
  // and whether those are out of date.
  mutable bool activity_stale_ = true;
  mutable bool active_in_hierarchy_ = true;
  mutable std::uint32_t hierarchy_activations_ = 0;
  // The stamp of the world transform, and whether it is out of date.
  mutable std::uint64_t stamp_ = 0;
  mutable bool transform_stale_ = true;
  // Whether a child may have been made current since the children were last
  // marked: a moving Drovak's figure parts are seldom read.
  mutable bool child_made_current_ = false;
  // World values derived from the local ones, kept while the transform
  // stamp they were made at holds.
  mutable bool has_world_position_ = false;
  mutable bool has_world_rotation_ = false;
  mutable bool has_world_scale_ = false;
  mutable Vec3 world_position_{};
  mutable Quat world_rotation_{};
  mutable Vec3 world_scale_{};
};

}  // namespace vx
