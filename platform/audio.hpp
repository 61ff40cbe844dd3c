#pragma once
// Audio sources and listeners. A source holds a clip name, a volume and a
// playing or paused state; the front end's device mixes the active sources
// (clips are synthesised by content/). Without a device the game is silent
// and otherwise the same.

#include <cstdint>
#include <string>

#include "platform/component.hpp"
#include "platform/player_settings.hpp"

namespace vx {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool play_on_awake = false;
  // The mixer gain it plays under; the screens set it on their music.
  AudioGroup group = AudioGroup::effects;

  void play();
  void play_clip(const std::string& one_shot_clip);  // plays over, clip unchanged
  void stop();
  void pause();
  void resume();
  bool is_playing() const { return playing_ && !paused_; }
  bool paused() const { return paused_; }
  // Bumped at every play, so the device knows to restart the clip.
  std::uint32_t play_count() const { return play_count_; }
  double started_at() const { return started_at_; }
  // The clip taken by the last play: changing `clip` afterwards does not
  // change what is already playing.
  const std::string& played_clip() const { return played_clip_; }
  // The last one-shot clip and its own count.
  const std::string& one_shot() const { return one_shot_; }
  std::uint32_t one_shot_count() const { return one_shot_count_; }

 private:
  bool playing_ = false;
  bool paused_ = false;
  std::uint32_t play_count_ = 0;
  double started_at_ = 0;
  std::string played_clip_;
  std::string one_shot_;
  std::uint32_t one_shot_count_ = 0;
};

class AudioListener : public Component {};

}  // namespace vx
