/*
 * Starts the music quietly and raises it in six steps of 0.2 s, using a sequence so that frames
 * keep running between steps.
 */
#include "frontend/pre_game_controller.hpp"

#include "platform/object.hpp"

namespace vx {

void PreGameController::start() {
  gameaudio = Ref<AudioSource>(object().get<AudioSource>());
  start_sequence(FadeIn());
}

Sequence PreGameController::FadeIn() {
  if (AudioSource* music = gameaudio.get()) {
    music->volume = 0.05f;
    music->play();
  }
  for (float volume : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}) {
    co_await wait(0.2);
    if (AudioSource* music = gameaudio.get()) music->volume = volume;
  }
}

}  // namespace vx
