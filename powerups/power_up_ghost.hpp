#pragma once
// A pickup that adds one ghost (cloak) charge. It lies in the
// battle zone until the trooper walks into it; the counter "GhostTxt"
// shows the new charges.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class PowerUpGhost : public Behaviour {
 public:
  Ref<Text> text;
  std::string thesound;

  void trigger_entered(Collider& other) override;
  const Operations& operations() const override;
};

}  // namespace vx
