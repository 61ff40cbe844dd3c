/*
 * Caches the eight animators at start, then runs the play control as a set of delayed calls.
 * PlayingGame triggers the poses and the sound, and the battle status decides what follows: either
 * the loading text, the end of the theme and the squad screen, or only the question popup. A
 * missing object on the way skips its step quietly.
 */
#include "scenes/go_to_troopers.hpp"

#include "platform/audio.hpp"
#include "platform/world.hpp"
#include "scenes/main_controller.hpp"
#include "scenes/scene_controller.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& GoToTroopers::operations() const {
  static const Operations ops = Operations::of<GoToTroopers>(
      "GoToTroopers", {{"PlayingGame", &GoToTroopers::PlayingGame},
                       {"ShowPopUp", &GoToTroopers::ShowPopUp},
                       {"StopMainTheme", &GoToTroopers::StopMainTheme},
                       {"ChangeToTroopers", &GoToTroopers::ChangeToTroopers}});
  return ops;
}

void GoToTroopers::start() {
  // A model that is unset or has no Animator gives an empty Ref, which PlayingGame passes over.
  auto take = [](const ObjectRef& model) {
    return Ref<Animator>(model ? model->get<Animator>() : nullptr);
  };
  Max1anim = take(Max1);
  Max2anim = take(Max2);
  Max3anim = take(Max3);
  Max4anim = take(Max4);
  Zoe1anim = take(Zoe1);
  Zoe2anim = take(Zoe2);
  Zoe3anim = take(Zoe3);
  Zoe4anim = take(Zoe4);
}

void GoToTroopers::PlayingGame() {
  for (const Ref<Animator>* a :
       {&Max1anim, &Max2anim, &Max3anim, &Max4anim, &Zoe1anim, &Zoe2anim, &Zoe3anim, &Zoe4anim})
    if (Animator* anim = a->get()) anim->set_trigger("GoPlay");
  if (auto* sound = object().get<AudioSource>()) sound->play();
  if (TheVariables::status != battle_status::kSaved &&
      TheVariables::status != battle_status::kPaused) {
    if (Object* menu = world().find("MainController"))
      if (auto* mc = menu->get<MainController>())
        if (Object* l = mc->loadingtxt.get()) l->set_active(true);
    // The theme stops at 0.6 s and the screen changes at 1.5 s, both counted from the press, not
    // from each other.
    invoke("StopMainTheme", 0.6);
    invoke("ChangeToTroopers", 1.5);
    return;
  }
  invoke("ShowPopUp", 0.75);
}

void GoToTroopers::ShowPopUp() {
  if (Object* p = popup.get()) p->set_active(true);
}

void GoToTroopers::StopMainTheme() {
  if (Object* menu = world().find("MainController"))
    if (auto* theme = menu->get<AudioSource>()) theme->stop();
}

void GoToTroopers::ChangeToTroopers() {
  if (Object* o = world().find("SceneController"))
    if (auto* sc = o->get<SceneController>()) sc->PregameScene();
}

}  // namespace vx
