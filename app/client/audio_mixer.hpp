#pragma once
// Mixes what the scene's audio sources ask for: each frame `sync` reads
// every source (a new play restarts its clip, a one-shot plays over it,
// pause, stop, volume and fades follow the source) and the audio thread's
// `mix` adds the voices into the device's stereo buffer. Clips come from
// the synthesiser of content/audio and are kept once made. Each voice plays
// under its source's group (music or effects), whose gain `sync` takes from
// the player's settings.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "content/audio/synth.hpp"
#include "platform/player_settings.hpp"
#include "platform/ref.hpp"

namespace vx {
class World;
class AudioSource;
}  // namespace vx

namespace vx::client {

class AudioMixer {
 public:
  explicit AudioMixer(int sample_rate);

  // Game thread, once a frame after the world's step.
  void sync(const World& world);
  // Audio thread: fills `frames` interleaved stereo frames.
  void mix(float* out, int frames);
  // Makes every known clip ahead of need (may run on its own thread).
  void prepare_all();
  // Makes the next known clip not made yet; false once every clip is made.
  // For a front end without threads, which spreads the work over frames.
  bool prepare_next();

  // The gain the voices of a group play under now, 0 .. 1.
  float group_gain(AudioGroup group) const;

  std::size_t voice_count() const;
  // Voices playing the named clip now.
  int playing(const std::string& clip) const;

  static constexpr std::size_t kMaxVoices = 48;

 private:
  using ClipPtr = std::shared_ptr<const audio::Clip>;
  struct Voice {
    std::uint64_t id = 0;
    const std::string* name = nullptr;  // the clip's key in clips_, kept for good
    ClipPtr clip;
    std::size_t position = 0;
    float volume = 1;
    AudioGroup group = AudioGroup::effects;
    bool loop = false;
    bool paused = false;
  };
  // What the mixer knows of one source. A slot whose source went away is
  // taken by the next new one, keeping its storage.
  struct SourceState {
    const AudioSource* source = nullptr;  // null: a free slot
    ObjectId object;
    std::uint32_t plays = 0;
    std::uint32_t shots = 0;
    std::uint64_t main_voice = 0;  // 0: none
    std::vector<std::uint64_t> one_shots;
    bool seen = false;
  };

  // The clip of that name, made the first time; `key` is set to the
  // name's lasting copy.
  ClipPtr clip(const std::string& name, const std::string** key = nullptr);
  SourceState& state_of(const AudioSource* source);
  std::uint64_t start(const std::string& name, float volume, AudioGroup group, bool loop);
  void stop(std::uint64_t id);
  Voice* voice(std::uint64_t id);

  const int rate_;
  std::mutex clips_mutex_;
  std::map<std::string, ClipPtr, std::less<>> clips_;
  mutable std::mutex voices_mutex_;  // between sync and the audio thread
  std::vector<Voice> voices_;
  float music_gain_ = 1;    // under voices_mutex_
  float effects_gain_ = 1;  // under voices_mutex_
  std::uint64_t next_id_ = 1;
  std::vector<SourceState> sources_;
  std::set<std::string> unknown_;
  std::size_t next_to_prepare_ = 0;  // into audio::clip_names()
};

}  // namespace vx::client
