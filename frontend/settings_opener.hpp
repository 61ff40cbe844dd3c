#pragma once
// The control that opens the settings panel: makes a fresh copy of the
// panel's template over the screen (so it always starts from the stored
// settings) and hands it the object to hide while it is shown.
//
// On the battle's popup the opener sits on the popup itself and offers its
// control only while the battle is paused (the same popup ends a battle),
// making it the first time it is wanted: a battle never paused holds no more
// objects than before.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/prefab.hpp"
#include "platform/ref.hpp"

namespace vx {

class SettingsOpener : public Behaviour {
 public:
  Prefab panel;    // the settings panel's template
  Prefab control;  // a control made under this object when first wanted; may be empty
  // The control is shown only while the battle status is this (empty: always).
  std::string control_status;
  ObjectRef canvas;  // where the panel is made, over the rest of the screen
  ObjectRef cover;   // hidden while the panel is shown; may be empty

  void update() override;
  const Operations& operations() const override;

  void OpenSettings();

 private:
  ObjectRef opened_;
  ObjectRef control_made_;
};

}  // namespace vx
