#pragma once
// A projectile whose collider is a trigger volume: at the first body that
// enters it, it deals its `impact` to a trooper or a Drovak, leaves an
// optional impact effect and switches itself off (back to its pool). The
// trooper's own shots fly through the trooper and its shield; every
// projectile passes through pickups and through other trigger volumes.

#include "platform/behaviour.hpp"
#include "platform/prefab.hpp"

namespace vx {

class DestroyByContact2 : public Behaviour {
 public:
  Prefab explosion;  // may be empty
  int impact = 10;

  void trigger_entered(Collider& other) override;
};

}  // namespace vx
