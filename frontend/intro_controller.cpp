/*
 * Plays a timed story and hands over to the main menu. Start blanks the texts and launches two
 * independent sequences, one raising the music volume and one showing the lines. Both the end of
 * the story and the skip operation finish in ChangeToMain, which asks the scene controller for the
 * menu.
 */
#include "frontend/intro_controller.hpp"

#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"

namespace vx {

const Operations& IntroController::operations() const {
  static const Operations ops = Operations::of<IntroController>(
      "IntroController",
      {{"LoadMain", &IntroController::LoadMain}, {"ChangeToMain", &IntroController::ChangeToMain}});
  return ops;
}

void IntroController::start() {
  for (const Ref<Text>* t : {&titletxt, &titletxt2, &storytxt})
    if (Text* text = t->get()) text->text.clear();
  gameaudio = Ref<AudioSource>(object().get<AudioSource>());
  start_sequence(FadeInMusic());
  start_sequence(TellStory());
}

Sequence IntroController::FadeInMusic() {
  if (AudioSource* music = gameaudio.get()) {
    music->volume = 0.05f;
    music->play();
  }
  // The source is fetched again after each wait, so no raw pointer is kept while the sequence is
  // suspended.
  for (float volume : {0.1f, 0.25f, 0.3f, 0.4f, 0.45f, 0.5f}) {
    co_await wait(0.2);
    if (AudioSource* music = gameaudio.get()) music->volume = volume;
  }
}

Sequence IntroController::TellStory() {
  auto say = [](const Ref<Text>& widget, const char* line) {
    if (Text* t = widget.get()) t->text = line;
  };
  struct Line {
    const char* text;
    double hold;
  };
  // The holds add up to 27 s; with the 1 s lead-in the title comes at 28 s, the subtitle at 30 s
  // and the menu at 35 s. The empty last entry clears the text for a second before the title.
  static const Line story[] = {
      {"The war has started, our enemies have sent powerfull machines to destroy us", 6},
      {"The Drovaks have taken posession of many military bases, cities & towns", 6},
      {"As a member of the military elite group, Vantorix", 5.5},
      {"Your mission is to recover this battle zone", 4.5},
      {"Eliminate all Drovaks, or die trying", 4},
      {"", 1}};
  co_await wait(1);
  for (const Line& line : story) {
    say(storytxt, line.text);
    co_await wait(line.hold);
  }
  say(titletxt, "Vantorix");
  co_await wait(2);
  say(titletxt2, "D r o v a k s   B a t t l e");
  co_await wait(3);
  say(titletxt, "");
  say(titletxt2, "");
  co_await wait(2);
  ChangeToMain();
}

void IntroController::LoadMain() {
  if (Object* o = world().find("MainBtn"))
    if (auto* click = o->get<AudioSource>()) click->play();
  // The scene changes 0.4 s after the click sound starts.
  invoke("ChangeToMain", 0.4);
}

void IntroController::ChangeToMain() {
  if (Object* o = managescenes.get())
    if (auto* sc = o->get<SceneController>()) sc->MainScene();
}

void IntroWalking::fixed_update() {
  // This is the distance for one physics step: speed 1 with a step of 0.02 s moves 0.02 units.
  MoveForward = speed * world().time().fixed_delta;
  object().translate_local({0, 0, MoveForward});
}

}  // namespace vx
