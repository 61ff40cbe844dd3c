/*
 * Plays the click if its object has one and schedules the switch by its registered name; the
 * switch does nothing when managescenes is unset or carries no SceneController.
 */
#include "scenes/go_to_main.hpp"

#include "platform/audio.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"

namespace vx {

const Operations& GoToMain::operations() const {
  static const Operations ops = Operations::of<GoToMain>(
      "GoToMain", {{"LoadMain", &GoToMain::LoadMain}, {"ChangeToMain", &GoToMain::ChangeToMain}});
  return ops;
}

void GoToMain::LoadMain() {
  if (auto* click = object().get<AudioSource>()) click->play();
  invoke("ChangeToMain", 0.4);
}

void GoToMain::ChangeToMain() {
  if (Object* switcher = managescenes.get())
    if (auto* sc = switcher->get<SceneController>()) sc->MainScene();
}

}  // namespace vx
