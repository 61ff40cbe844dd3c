#pragma once
// The trooper's rocket. Its first contact with anything but the trooper, its
// shield or a pickup stops it and starts the blast: the rocket visual goes
// off, the blast visual on, and the rocket's sphere grows by
// `explosionrange` over `explosiontime`. The blast stays where the rocket
// hit and pushes nothing: its body stands still and its sphere overlaps
// rather than collides. The Drovak hit directly and every Drovak the
// growing sphere touches take `impact`, once per contact. `explosiontime`
// after the first contact the rocket is reset to its solid flying sphere and
// switched off (back to its pool).

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace vx {

class rocketmanager : public Behaviour {
 public:
  ObjectRef explosion;  // child: blast visual
  ObjectRef bullet;     // child: rocket visual
  float explosiontime = 0.6f;
  int impact = 100;
  float explosionrange = 3.0f;
  int status = 0;  // 0 flying, 1 blast growing

  // The sphere's radius while the rocket flies.
  static constexpr float kFlyingRadius = 0.3f;

  void update() override;
  void collision_entered(const Collision& collision) override;
  // The growing blast's contacts.
  void trigger_entered(Collider& other) override;
  const Operations& operations() const override;
  void resetbullet();
};

}  // namespace vx
