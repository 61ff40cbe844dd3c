#pragma once
// The intro: story lines one after another, the title, then the main menu;
// the music fades in meanwhile, and a skip button leads to the menu at once.

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class IntroController : public Behaviour {
 public:
  Ref<Text> storytxt;
  Ref<Text> titletxt;
  Ref<Text> titletxt2;
  ObjectRef managescenes;
  Ref<AudioSource> gameaudio;

  void start() override;
  const Operations& operations() const override;

  void LoadMain();
  void ChangeToMain();
  Sequence FadeInMusic();
  Sequence TellStory();
};

// Walks straight ahead along its own forward axis.
class IntroWalking : public Behaviour {
 public:
  float MoveForward = 0;
  float speed = 1;
  void fixed_update() override;
};

}  // namespace vx
