/*
 * Prepares the menu at start and carries out its choices in two halves. The first half plays the
 * click and schedules the second 0.4 s later by its registered name; the second asks the
 * SceneController on managescenes for the screen. ResetGame also rewrites the shared battle record
 * before the switch.
 */
#include "scenes/main_controller.hpp"

#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& MainController::operations() const {
  static const Operations ops = Operations::of<MainController>(
      "MainController", {{"ChangeToGame", &MainController::ChangeToGame},
                         {"ChangeToGame2", &MainController::ChangeToGame2},
                         {"ResetGame", &MainController::ResetGame},
                         {"ChangeToTroopers", &MainController::ChangeToTroopers},
                         {"LoadAuthor", &MainController::LoadAuthor},
                         {"ChangeToAuthor", &MainController::ChangeToAuthor},
                         {"LoadIntro", &MainController::LoadIntro},
                         {"ChangeToIntro", &MainController::ChangeToIntro}});
  return ops;
}

void MainController::start() {
  // Undoes whatever time scale an earlier screen left behind.
  world().set_time_scale(1);
  if (Object* p = popup.get()) p->set_active(false);
  if (Object* l = loadingtxt.get()) l->set_active(false);
  gameaudio = Ref<AudioSource>(object().get<AudioSource>());
  start_sequence(FadeInTheme());
}

Sequence MainController::FadeInTheme() {
  AudioSource* theme = gameaudio.get();
  if (theme == nullptr) co_return;
  theme->volume = 0.05f;
  theme->play();
  // Six steps of 0.2 s take the volume from 0.05 to 0.65 in 1.2 s.
  for (float volume : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.65f}) {
    co_await wait(0.2);
    // The source is looked up again after each wait, since it may have gone in the meantime.
    if (AudioSource* t = gameaudio.get()) t->volume = volume;
  }
}

void MainController::play_click() {
  if (Object* about = world().find("AboutBtn"))
    if (auto* click = about->get<AudioSource>()) click->play();
}

// The parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
// Without a switcher it is not called.
void MainController::with_switcher(void (*open)(SceneController&)) {
  if (Object* o = managescenes.get())
    if (auto* sc = o->get<SceneController>()) open(*sc);
}

void MainController::ChangeToGame() {
  if (Object* l = loadingtxt.get()) l->set_active(true);
  play_click();
  invoke("ChangeToGame2", 0.4);
}

void MainController::ChangeToGame2() {
  with_switcher([](SceneController& sc) { sc.GameScene(); });
}

void MainController::ResetGame() {
  using V = TheVariables;
  // Comes first so that it cannot overwrite the values set below.
  reset_battle_fields(10, 1);
  V::gametype = "Story";
  V::status = battle_status::kNotStarted;
  // SceneController finds the screen to close through this value, and the one showing now is the
  // menu.
  V::currentscene = "main";
  V::shotside = "R";
  V::trooper = 1;
  if (Object* l = loadingtxt.get()) l->set_active(true);
  invoke("ChangeToTroopers", 0.4);
  play_click();
}

void MainController::ChangeToTroopers() {
  with_switcher([](SceneController& sc) { sc.PregameScene(); });
}

void MainController::LoadAuthor() {
  play_click();
  invoke("ChangeToAuthor", 0.4);
}

void MainController::ChangeToAuthor() {
  with_switcher([](SceneController& sc) { sc.AuthorScene(); });
}

void MainController::LoadIntro() {
  play_click();
  invoke("ChangeToIntro", 0.4);
}

void MainController::ChangeToIntro() {
  with_switcher([](SceneController& sc) { sc.IntroScene(); });
}

}  // namespace vx
