#pragma once
// A pooled bullet that collides as a solid body. On a hit it bursts: the
// bullet visual goes off, the explosion visual on, the bullet stops and
// plays its sound, deals its `impact` to a trooper that can be hit or to a
// Drovak, and `explosiontime` later it is reset and switched off (back to
// its pool). A Drovak bullet bursts harmlessly on a Drovak and flies on;
// the trooper's own bullet passes the trooper and its shield untouched.
// A burst bullet takes no further contact until it is reset.

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace vx {

class DestroyByContact3 : public Behaviour {
 public:
  ObjectRef explosion;  // child, inactive while the bullet flies
  ObjectRef bullet;     // child, active while the bullet flies
  float explosiontime = 0.3f;
  int impact = 10;

  void collision_entered(const Collision& collision) override;
  const Operations& operations() const override;

  // Resets the bullet 3 s from now, whatever it meets meanwhile.
  void turnoff();
  void resetbullet();

 private:
  void burst();
  bool burst_ = false;
};

}  // namespace vx
