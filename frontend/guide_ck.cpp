/*
 * Keeps a toggle widget, the shared guide setting and the store in step: start copies the setting
 * into the widget, and the change operation copies the widget back and saves it.
 */
#include "frontend/guide_ck.hpp"

#include "platform/audio.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& GuideCk::operations() const {
  static const Operations ops =
      Operations::of<GuideCk>("GuideCk", {{"ChangeGuideCk", &GuideCk::ChangeGuideCk}});
  return ops;
}

void GuideCk::start() {
  if (auto* toggle = object().get<Toggle>()) toggle->is_on = TheVariables::guide == 1;
}

void GuideCk::ChangeGuideCk() {
  if (TheVariables::currentscene == "pregame")
    if (Object* o = world().find("MainBtn"))
      if (auto* click = o->get<AudioSource>()) click->play();
  auto* toggle = object().get<Toggle>();
  // An object without a Toggle counts as off, so 0 is stored.
  TheVariables::guide = toggle != nullptr && toggle->is_on ? 1 : 0;
  world().store().set_int("VX_guide", TheVariables::guide);
}

}  // namespace vx
