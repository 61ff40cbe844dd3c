#pragma once
// Switches a pooled effect off again: `lifetime` seconds after `turnoff` its
// object is deactivated, which returns it to its pool.

#include "platform/behaviour.hpp"

namespace vx {

class DestroyByTime2 : public Behaviour {
 public:
  float lifetime = 1.0f;

  const Operations& operations() const override;
  void turnoff();
  void disableobject();
};

}  // namespace vx
