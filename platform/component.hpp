#pragma once
// A component is a piece of a scene object: a behaviour, a collider, an audio
// source, a widget. It lives exactly as long as its object, in a recycled
// block (the size its class needs reaches the delete through the virtual
// destructor).

#include "platform/recycled_memory.hpp"

namespace vx {

class Behaviour;
class Object;
class World;

class Component : public recycled::Recycled {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  World& world() const;

  // Components that can be switched off (behaviours, colliders, cameras,
  // widgets) honour this flag; the rest ignore it.
  bool enabled = true;

  // This component as a behaviour, or null: events are handed to every
  // behaviour of an object many times a step, and a cast per component
  // would cost more than the handling.
  Behaviour* as_behaviour() const { return behaviour_; }

 protected:
  // Called once the component belongs to its object (object() is valid);
  // services such as physics register the component here.
  virtual void attached() {}

 private:
  friend class Object;
  Object* object_ = nullptr;
  Behaviour* behaviour_ = nullptr;
};

}  // namespace vx
