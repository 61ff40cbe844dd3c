#pragma once
// The SDL audio device: opens the default output as float stereo and lets
// the mixer fill it from SDL's audio thread. Without a device the game is
// silent: one log line, and everything else runs the same.

#include <SDL.h>

#include <memory>
#include <thread>

#include "app/client/audio_mixer.hpp"

namespace vx {
class World;
}

namespace vx::desktop {

class AudioDevice {
 public:
  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  // False (and silent from then on) when no device can be opened.
  bool open();
  bool active() const { return device_ != 0; }
  // Hands the sources' state to the mixer; nothing without a device.
  void sync(const World& world);

 private:
  static void callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<client::AudioMixer> mixer_;
  std::thread prepare_;
};

}  // namespace vx::desktop
