#pragma once
// The SDL audio device: opens the default output as float stereo and lets
// the mixer fill it from SDL's audio thread. Without a device the game is
// silent: one log line, and everything else runs the same.
//
// The device is opened on a thread of its own, so that the start of the game
// waits neither for the audio back end's probing nor, when no device opens,
// for SDL's audio to shut its device watch down (which the game needs, or
// the back end goes on looking for devices, allocating, for the whole run).

#include <SDL.h>

#include <atomic>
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

  // Starts opening the device, once. SDL's audio is initialised (and, when
  // no device opens, quit) on that thread, so no other SDL subsystem may be
  // initialised or quit from the start until `settle` returns.
  void start();
  // Waits until the device is open, or known not to open, and its clips are
  // made.
  void settle();
  // True once the device plays the mixer.
  bool active() const { return ready_.load(std::memory_order_acquire) != nullptr; }
  // Hands the sources' state to the mixer; nothing until the device plays.
  void sync(const World& world);

 private:
  void open();  // on the opener thread
  static void callback(void* self, Uint8* stream, int bytes);

  // Written by the opener thread; read elsewhere after `ready_` shows the
  // mixer, or once the thread is joined.
  SDL_AudioDeviceID device_ = 0;
  bool audio_started_ = false;  // SDL's audio subsystem is ours to quit
  std::unique_ptr<client::AudioMixer> mixer_;
  // The mixer, once it is whole and the device plays it.
  std::atomic<client::AudioMixer*> ready_{nullptr};
  std::thread opener_;
};

}  // namespace vx::desktop
