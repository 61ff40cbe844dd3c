#pragma once
// A growing blast that removes itself: its sphere collider grows by
// `explosionrange` over `explosiontime`, and then the blast is destroyed.

#include "platform/behaviour.hpp"

namespace vx {

class ExplosionMgr : public Behaviour {
 public:
  float explosiontime = 0.5f;
  float explosionrange = 2.0f;

  void start() override;
  void update() override;
};

}  // namespace vx
