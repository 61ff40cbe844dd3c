#pragma once
// A pickup that adds Rockectval rockets. It lies in the
// battle zone until the trooper walks into it; the counter "RocketTxt"
// shows the new charges.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class PowerUpRocket : public Behaviour {
 public:
  int Rockectval = 0;
  Ref<Text> text;
  std::string thesound;

  void trigger_entered(Collider& other) override;
  const Operations& operations() const override;
};

}  // namespace vx
