#pragma once
// A pickup that adds one health charge, spent later with the health button. It lies in the
// battle zone until the trooper walks into it; the counter "HealthTxt"
// shows the new charges.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class PowerUpHealth2 : public Behaviour {
 public:
  Ref<Text> text;
  std::string thesound;

  void trigger_entered(Collider& other) override;
  const Operations& operations() const override;
};

}  // namespace vx
