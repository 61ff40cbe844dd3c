/*
 * Shows the opener's own control while the battle status calls for it, and opens one settings
 * panel at a time over the canvas.
 */
#include "frontend/settings_opener.hpp"

#include "frontend/settings_panel.hpp"
#include "platform/audio.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& SettingsOpener::operations() const {
  static const Operations ops = Operations::of<SettingsOpener>(
      "SettingsOpener", {{"OpenSettings", &SettingsOpener::OpenSettings}});
  return ops;
}

void SettingsOpener::update() {
  if (!control) return;
  const bool wanted = control_status.empty() || TheVariables::status == control_status;
  Object* made = control_made_.get();
  // Once made, the control is kept and only switched on or off; it is made again if its reference
  // comes back empty.
  if (made == nullptr && wanted) made = &world().instantiate(control, &object());
  control_made_ = ObjectRef(made);
  if (made != nullptr) made->set_active(wanted);
}

void SettingsOpener::OpenSettings() {
  if (opened_) return;  // shown already
  Object* parent = canvas.get();
  if (parent == nullptr || !panel) return;
  Object& made = world().instantiate(panel, parent);
  opened_ = ObjectRef(made);
  Ref<AudioSource> sound;
  // The sound comes from this object, since the panel's copy is destroyed when it closes.
  if (auto* own = object().get<AudioSource>()) sound = Ref<AudioSource>(*own);
  if (auto* settings = made.get<SettingsPanel>()) settings->open(cover, sound);
}

}  // namespace vx
