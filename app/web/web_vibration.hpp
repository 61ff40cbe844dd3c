#pragma once
// Vibration on hits for phones: the browser's vibration call, where the
// device has one and the page is used by touch. Each frame the shell hands
// over the player's settings; a hit asked for since the last frame vibrates
// once, if the player left vibration on.

#include <cstdint>

namespace vx {
class PlayerSettings;
}

namespace vx::web {

class WebVibration {
 public:
  // Whether this device can vibrate (a touch device with the call).
  static bool available();
  void follow(const PlayerSettings& settings);

 private:
  std::uint32_t served_ = 0;
};

}  // namespace vx::web
