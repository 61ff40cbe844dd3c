/*
 * Records what should be heard as state and counters, leaving the sound itself to whoever reads
 * them.
 */
#include "platform/audio.hpp"

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {

void AudioSource::play() {
  playing_ = true;
  paused_ = false;
  ++play_count_;
  played_clip_ = clip;
  started_at_ = world().time().unscaled_time;
}

void AudioSource::play_clip(const std::string& one_shot_clip) {
  one_shot_ = one_shot_clip;
  ++one_shot_count_;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
}

void AudioSource::pause() {
  // Only a playing source can be paused, so resume() cannot start one.
  if (playing_) paused_ = true;
}

void AudioSource::resume() { paused_ = false; }

}  // namespace vx
