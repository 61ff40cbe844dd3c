#include "app/desktop/audio_device.hpp"

#include <dlfcn.h>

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
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (prepare_.joinable()) prepare_.join();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::open() {
  silence_alsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warning(std::string("audio: no audio device (") + SDL_GetError() +
                 "); the game runs silent");
    return false;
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
    log::warning(std::string("audio: no audio device (") + SDL_GetError() +
                 "); the game runs silent");
    return false;
  }
  mixer_ = std::make_unique<client::AudioMixer>(got.freq);
  // The music loops take a moment to make: make every clip on the side.
  prepare_ = std::thread([m = mixer_.get()] { m->prepare_all(); });
  log::info(std::string("audio: ") +
            (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " at " +
            std::to_string(got.freq) + " Hz");
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::sync(const World& world) {
  if (mixer_) mixer_->sync(world);
}

void AudioDevice::callback(void* self, Uint8* stream, int bytes) {
  auto* dev = static_cast<AudioDevice*>(self);
  dev->mixer_->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace vx::desktop
