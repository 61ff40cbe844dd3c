#pragma once
// The pregame screen's music: fades in to 0.6 over 1.2 s.

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace vx {

class PreGameController : public Behaviour {
 public:
  Ref<AudioSource> gameaudio;

  void start() override;
  Sequence FadeIn();
};

}  // namespace vx
