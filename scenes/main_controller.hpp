#pragma once
// The main menu's controller: fades in the main theme, asks whether to resume
// a left battle, resets the record for a new game, and opens the about and
// intro screens, always after a short delay through the screen switcher.

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace vx {

class MainController : public Behaviour {
 public:
  ObjectRef popup;
  ObjectRef loadingtxt;
  ObjectRef managescenes;
  Ref<AudioSource> gameaudio;

  void start() override;
  const Operations& operations() const override;

  void ChangeToGame();
  void ChangeToGame2();
  void ResetGame();
  void ChangeToTroopers();
  void LoadAuthor();
  void ChangeToAuthor();
  void LoadIntro();
  void ChangeToIntro();
  Sequence FadeInTheme();

 private:
  void play_click();
  void with_switcher(void (*open)(class SceneController&));
};

}  // namespace vx
