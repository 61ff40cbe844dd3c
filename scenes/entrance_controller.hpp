#pragma once
// The entrance scene's behaviour: one second after the application opens it
// loads the application scene, which replaces the entrance.

#include "platform/behaviour.hpp"

namespace vx {

class EntranceController : public Behaviour {
 public:
  void start() override;
  const Operations& operations() const override;

  void CloseEntrance();
};

inline constexpr const char* kApplicationScene = "Vantorix";

}  // namespace vx
