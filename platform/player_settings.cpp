/*
 * Scales the player's whole-number volumes to mixer gains.
 */
#include "platform/player_settings.hpp"

#include <algorithm>

namespace vx {

float PlayerSettings::gain(AudioGroup group) const {
  const int volume = group == AudioGroup::music ? music_volume : effects_volume;
  // The cast avoids integer division: 50 gives 0.5, and 150 clamps to 1.
  return static_cast<float>(std::clamp(volume, 0, kMaxVolume)) / kMaxVolume;
}

}  // namespace vx
