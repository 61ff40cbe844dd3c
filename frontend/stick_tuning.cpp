/*
 * Copies the player's stick settings onto each thumbstick of the touch overlays in the world, when
 * a StickTuning starts and whenever apply_stick_settings is called.
 */
#include "frontend/stick_tuning.hpp"

#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"
#include "state/thumbstick_roles.hpp"

namespace vx {

void apply_stick_settings(World& world) {
  const PlayerSettings& s = world.settings();
  const std::string_view shooting = thumbstick_roles(TheVariables::shotside).shoot;
  for (Object* o : world.objects()) {
    auto* overlay = o->get<TouchControls>();
    if (overlay == nullptr) continue;
    for (Thumbstick& stick : overlay->sticks) {
      stick.dead_zone = s.stick_dead_zone;
      // The other sticks are set back to 1, so one that has lost the shooting role does not keep
      // the player's sensitivity.
      stick.sensitivity = stick.name == shooting ? s.shoot_sensitivity : 1.0f;
    }
  }
}

const Operations& StickTuning::operations() const {
  static const Operations ops = Operations::of<StickTuning>("StickTuning", {});
  return ops;
}

void StickTuning::start() { apply_stick_settings(world()); }

}  // namespace vx
