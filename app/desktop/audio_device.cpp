#include "app/desktop/audio_device.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "platform/log.hpp"

namespace vx::desktop {
namespace {

extern "C" void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints to standard error while SDL probes for a
// device; the game says in one line what became of the sound instead.
void silence_alsa() {
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (lib == nullptr) lib = dlopen("libasound.so.2", RTLD_LAZY);
  if (lib == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
    set(&quiet_alsa);
}

}  // namespace

AudioDevice::~AudioDevice() {
  settle();
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::start() {
  if (opener_.joinable()) return;
  opener_ = std::thread([this] {
    open();
    // SDL keeps an error text for each thread that calls it, and frees it
    // by itself only for threads it started.
    SDL_TLSCleanup();
  });
}

void AudioDevice::settle() {
  if (opener_.joinable()) opener_.join();
}

void AudioDevice::open() {
  silence_alsa();
  auto silent = [] {
    log::warning(std::string("audio: no audio device (") + SDL_GetError() +
                 "); the game runs silent");
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silent();
    return;
  }
  SDL_AudioSpec want{};
  want.freq = audio::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    silent();
    // Left running, the back end would go on looking for devices for the
    // rest of the run; quitting waits for that watch to wake, on this thread.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  audio_started_ = true;
  mixer_ = std::make_unique<client::AudioMixer>(got.freq);
  ready_.store(mixer_.get(), std::memory_order_release);
  log::info(std::string("audio: ") +
            (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " at " +
            std::to_string(got.freq) + " Hz");
  SDL_PauseAudioDevice(device_, 0);
  // The music loops take a moment to make: the game plays meanwhile, and a
  // clip asked for before its turn is made when it is asked for.
  mixer_->prepare_all();
}

void AudioDevice::sync(const World& world) {
  if (client::AudioMixer* mixer = ready_.load(std::memory_order_acquire)) mixer->sync(world);
}

void AudioDevice::callback(void* self, Uint8* stream, int bytes) {
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  auto* out = reinterpret_cast<float*>(stream);
  client::AudioMixer* mixer =
      static_cast<AudioDevice*>(self)->ready_.load(std::memory_order_acquire);
  if (mixer != nullptr)
    mixer->mix(out, frames);
  else
    std::fill(out, out + 2 * frames, 0.0f);
}

}  // namespace vx::desktop
