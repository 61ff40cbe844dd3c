#pragma once
// Handles to scene objects and their components. A handle keeps the object's
// slot index and generation; once the object is destroyed the slot's
// generation moves on and every handle to it reads as empty, never dangles.

#include <cstdint>

namespace vx {

class World;
class Object;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object
  friend bool operator==(ObjectId a, ObjectId b) = default;
};

// Implemented in world.cpp: whether the id names a live object of the world.
bool world_alive(const World* world, ObjectId id);
World* object_world(const Object& object);
ObjectId object_id(const Object& object);

// T is Object or a component type (anything with an object() accessor).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  Ref(T& target) { reset(&target); }

  void reset(T* target = nullptr) {
    ptr_ = target;
    if (target == nullptr) {
      world_ = nullptr;
      id_ = {};
      return;
    }
    const Object& owner = owner_of(*target);
    world_ = object_world(owner);
    id_ = object_id(owner);
  }

  T* get() const { return ptr_ != nullptr && world_alive(world_, id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  static const Object& owner_of(const Object& o) { return o; }
  template <class C>
  static const Object& owner_of(const C& c) {
    return c.object();
  }

  World* world_ = nullptr;
  ObjectId id_{};
  T* ptr_ = nullptr;
};

using ObjectRef = Ref<Object>;

}  // namespace vx
