#pragma once
// Ends the life of a short-lived effect: its object is destroyed `lifetime`
// seconds after its first frame.

#include "platform/behaviour.hpp"

namespace vx {

class DestroyByTime : public Behaviour {
 public:
  float lifetime = 1.0f;

  void start() override;
};

}  // namespace vx
