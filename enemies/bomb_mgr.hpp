#pragma once
// A timed bomb: `detonationtime` seconds after its first frame it leaves a
// copy of its blast template where it lies and is destroyed.

#include "platform/behaviour.hpp"
#include "platform/prefab.hpp"

namespace vx {

class BombMgr : public Behaviour {
 public:
  Prefab bombexplosion;
  float detonationtime = 2.0f;

  void start() override;
  const Operations& operations() const override;
  void Detonation();
};

}  // namespace vx
