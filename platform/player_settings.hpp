#pragma once
// What the player chose on the settings panel, as the front ends read it
// each frame: the mixer takes its group gains from here, the desktop shell
// its window mode, the browser shell whether a hit may vibrate the phone.
// The game writes these values; the front ends say which of the optional
// choices their device offers.

#include <cstdint>

namespace vx {

// Which of the mixer's gains an audio source plays under.
enum class AudioGroup : std::uint8_t { music, effects };

class PlayerSettings {
 public:
  static constexpr int kMaxVolume = 100;

  int music_volume = kMaxVolume;    // 0 .. 100; 0 mutes
  int effects_volume = kMaxVolume;  // 0 .. 100; 0 mutes
  bool fullscreen = false;
  bool vibration = true;
  // Pushes of the thumbsticks shorter than this read as none.
  float stick_dead_zone = 0.1f;
  // How far the shooting stick's push reaches: its length times this.
  float shoot_sensitivity = 1.0f;

  // Set by the front end: whether this device can switch to fullscreen or
  // vibrate at all. The panel offers only the choices the device has.
  bool fullscreen_available = false;
  bool vibration_available = false;

  // The gain the mixer applies to every voice of the group, 0 .. 1.
  float gain(AudioGroup group) const;

  // Asks for a short vibration (a hit on the trooper); the shell that can
  // vibrate counts the requests it has served.
  void request_vibration() { ++vibration_requests_; }
  std::uint32_t vibration_requests() const { return vibration_requests_; }

 private:
  std::uint32_t vibration_requests_ = 0;
};

}  // namespace vx
