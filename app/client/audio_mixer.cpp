/*
 * Turns what the world's audio sources report into voices, then sums those voices into stereo
 * samples. The sync pass compares the play counters of each active source with those kept in its
 * slot, starts and stops voices by id, and copies volume and pause across. The audio thread's mix
 * moves the unpaused voices through their clips and drops the finished ones. Clips sit in a cache
 * under one mutex, voices and group gains under another, and no path here holds both at once.
 */
#include "app/client/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx::client {
namespace {

constexpr float kMasterVolume = 0.7f;

}  // namespace

// The rate must be the output device's: clips are made at it, and mix takes one sample per frame
// without resampling.
AudioMixer::AudioMixer(int sample_rate) : rate_(sample_rate) {
  // Room for every voice, so that starting one allocates nothing.
  voices_.reserve(kMaxVoices);
}

AudioMixer::ClipPtr AudioMixer::clip(const std::string& name, const std::string** key) {
  {
    std::lock_guard<std::mutex> lock(clips_mutex_);
    auto it = clips_.find(name);
    if (it != clips_.end()) {
      if (key != nullptr) *key = &it->first;
      return it->second;
    }
  }
  if (!audio::known_clip(name) && unknown_.insert(name).second)
    log::warning("no sound named \"" + name + "\": a plain blip plays instead");
  // Made with no lock held, so a slow synthesis blocks nobody. Two threads may make the same clip;
  // emplace keeps the first and both return that one. Map nodes never move, so the key's address
  // stays good.
  auto made = std::make_shared<const audio::Clip>(audio::synthesize(name, rate_));
  std::lock_guard<std::mutex> lock(clips_mutex_);
  auto it = clips_.emplace(name, made).first;
  if (key != nullptr) *key = &it->first;
  return it->second;
}

void AudioMixer::prepare_all() {
  for (const std::string& name : audio::clip_names()) clip(name);
}

bool AudioMixer::prepare_next() {
  const std::vector<std::string>& names = audio::clip_names();
  if (next_to_prepare_ >= names.size()) return false;
  clip(names[next_to_prepare_++]);
  return true;
}

// The caller must hold voices_mutex_, and the pointer lasts only until voices_ changes. Id 0 finds
// nothing, since ids begin at 1.
AudioMixer::Voice* AudioMixer::voice(std::uint64_t id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

std::uint64_t AudioMixer::start(const std::string& name, float volume, AudioGroup group,
                                bool loop) {
  const std::string* key = nullptr;
  ClipPtr c = clip(name, &key);  // made outside the voices' lock
  std::lock_guard<std::mutex> lock(voices_mutex_);
  if (voices_.size() >= kMaxVoices) {
    // The oldest sound that does not loop makes room.
    auto oldest =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    // With all 48 voices looping the new sound is dropped, and 0 tells the caller that no voice
    // exists.
    if (oldest == voices_.end()) return 0;
    voices_.erase(oldest);
  }
  Voice v;
  v.id = next_id_++;
  v.name = key;
  v.clip = std::move(c);
  v.volume = volume;
  v.group = group;
  v.loop = loop;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

// An id whose voice has already ended matches nothing, so callers need not check first.
void AudioMixer::stop(std::uint64_t id) {
  if (id == 0) return;
  std::lock_guard<std::mutex> lock(voices_mutex_);
  voices_.erase(
      std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }),
      voices_.end());
}

AudioMixer::SourceState& AudioMixer::state_of(const AudioSource* source) {
  SourceState* free_slot = nullptr;
  for (SourceState& st : sources_) {
    if (st.source == source) return st;
    if (st.source == nullptr && free_slot == nullptr) free_slot = &st;
  }
  SourceState& st = free_slot != nullptr ? *free_slot : sources_.emplace_back();
  st.source = source;
  st.object = {};
  return st;
}

void AudioMixer::sync(const World& world) {
  {
    std::lock_guard<std::mutex> lock(voices_mutex_);
    music_gain_ = world.settings().gain(AudioGroup::music);
    effects_gain_ = world.settings().gain(AudioGroup::effects);
  }
  for (SourceState& st : sources_) st.seen = false;
  for (const Object* o : world.objects()) {
    if (!o->active_in_hierarchy()) continue;
    const auto* src = o->get<AudioSource>();
    if (src == nullptr || !src->enabled) continue;
    SourceState& st = state_of(src);
    // A new source can land at the address of a destroyed one; the object id tells them apart and
    // resets the counters.
    if (!(st.object == o->id())) {
      st.object = o->id();
      st.plays = st.shots = 0;
      st.main_voice = 0;
      st.one_shots.clear();
    }
    st.seen = true;
    // Comparing counters catches a replay of a clip that is still sounding. A count going from 3
    // to 5 between two syncs gives one restart, not two.
    if (src->play_count() != st.plays) {
      st.plays = src->play_count();
      stop(st.main_voice);
      st.main_voice = 0;
      if ((src->is_playing() || src->paused()) && !src->clip.empty())
        st.main_voice = start(src->clip, src->volume, src->group, src->loop);
    }
    if (!src->is_playing() && !src->paused()) {
      stop(st.main_voice);
      st.main_voice = 0;
    }
    if (src->one_shot_count() != st.shots) {
      st.shots = src->one_shot_count();
      // A refused start stores 0 here, which the clean-up below removes. A one-shot keeps the
      // volume it started with.
      if (!src->one_shot().empty())
        st.one_shots.push_back(start(src->one_shot(), src->volume, src->group, false));
    }
    // Locked only now because start and stop take this mutex themselves, and locking it twice on
    // one thread would deadlock.
    std::lock_guard<std::mutex> lock(voices_mutex_);
    if (Voice* v = voice(st.main_voice)) {
      v->volume = src->volume;
      v->paused = src->paused();
    } else {
      st.main_voice = 0;
    }
    st.one_shots.erase(std::remove_if(st.one_shots.begin(), st.one_shots.end(),
                                      [&](std::uint64_t id) { return voice(id) == nullptr; }),
                       st.one_shots.end());
  }
  // A source that went away (destroyed, deactivated, disabled) falls silent.
  for (SourceState& st : sources_) {
    if (st.seen || st.source == nullptr) continue;
    stop(st.main_voice);
    for (std::uint64_t id : st.one_shots) stop(id);
    st.source = nullptr;
    st.object = {};
  }
}

void AudioMixer::mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  std::lock_guard<std::mutex> lock(voices_mutex_);
  for (Voice& v : voices_) {
    if (v.paused || !v.clip || v.clip->samples.empty()) continue;
    const std::vector<float>& s = v.clip->samples;
    const float group_gain = v.group == AudioGroup::music ? music_gain_ : effects_gain_;
    // Volume 0.5 in a group at gain 0.8 gives 0.5 * 0.8 * 0.7 = 0.28.
    const float gain = std::clamp(v.volume, 0.0f, 1.0f) * group_gain * kMasterVolume;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      float x = s[v.position++] * gain;
      // The clip is mono, so both channels get the same sample. Sums may pass 1 here: 1.4 leaves
      // the final tanh as about 0.89.
      out[2 * f] += x;
      out[2 * f + 1] += x;
    }
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) {
                                 // An empty clip that does not loop also goes here, as position 0
                                 // is already its end.
                                 return !v.loop && v.clip && v.position >= v.clip->samples.size();
                               }),
                voices_.end());
  // A soft limit instead of hard clipping when many sounds meet.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i]);
}

float AudioMixer::group_gain(AudioGroup group) const {
  std::lock_guard<std::mutex> lock(voices_mutex_);
  return group == AudioGroup::music ? music_gain_ : effects_gain_;
}

std::size_t AudioMixer::voice_count() const {
  std::lock_guard<std::mutex> lock(voices_mutex_);
  return voices_.size();
}

int AudioMixer::playing(const std::string& name) const {
  std::lock_guard<std::mutex> lock(voices_mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.name != nullptr && *v.name == name && !v.paused;
  }));
}

}  // namespace vx::client
