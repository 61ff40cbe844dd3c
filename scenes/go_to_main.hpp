#pragma once
// A back-to-menu control: plays its click, then opens the main menu 0.4 s
// later through the switcher.

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace vx {

class GoToMain : public Behaviour {
 public:
  ObjectRef managescenes;

  const Operations& operations() const override;
  void LoadMain();
  void ChangeToMain();
};

}  // namespace vx
