#pragma once
// The game's sounds, synthesised from code: shots per weapon, explosions,
// pickups, clicks, power-ups, the cloak, celebration, death, jingles and the
// music loops of the menu, pregame, battle and intro, under the clip names
// the screens and templates use. Every clip is a pure function of its name:
// mono samples in -1 .. 1.

#include <string>
#include <string_view>
#include <vector>

namespace vx::audio {

inline constexpr int kSampleRate = 44100;

struct Clip {
  std::vector<float> samples;
  bool music = false;  // a loop meant to repeat seamlessly
};

// The names of every clip the synthesiser knows.
const std::vector<std::string>& clip_names();
bool known_clip(std::string_view name);
// The named clip; an unknown name gives a short neutral blip, so a sound the
// designers misnamed is still heard.
Clip synthesize(std::string_view name, int sample_rate = kSampleRate);

}  // namespace vx::audio
