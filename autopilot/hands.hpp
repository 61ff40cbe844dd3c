#pragma once
// The autopilot's hands: the two thumbsticks, held as a gamepad holds them,
// and one finger that taps the controls on the screen. Nothing else reaches
// the game: every effect goes through the frame's input.

#include <map>
#include <string>
#include <string_view>

#include "platform/math.hpp"

namespace vx {
class World;
class ThumbstickRef;
}  // namespace vx

namespace vx::autopilot {

class Hands {
 public:
  explicit Hands(World& world) : world_(world) {}

  // Call once before each frame: lifts the finger that tapped in the last
  // frame, so that a tap is a press in one frame and a release in the next.
  void before_frame();

  // Stick values in screen terms: x right, y up, length up to 1; a zero
  // vector lets the stick go. `right_hand_shoots` says which stick is which.
  void move(Vec2 value, bool right_hand_shoots);
  void shoot(Vec2 value, bool right_hand_shoots);
  void let_go();

  // Lands the finger on the middle of the visible control with this name;
  // false when no such control can be tapped now or the finger is busy.
  bool tap(std::string_view name);
  // A finger on any point of the screen (the soak's random touches).
  bool tap_at(Vec2 point);
  bool finger_busy() const { return finger_down_ || lifted_; }
  // How often each control was tapped by name.
  const std::map<std::string, int, std::less<>>& taps() const { return taps_; }

 private:
  ThumbstickRef stick(bool left) const;
  void hold(bool left, Vec2 value);

  World& world_;
  std::map<std::string, int, std::less<>> taps_;
  bool finger_down_ = false;
  // Lifted before this frame: a press now would share the frame with the
  // release, so the finger waits one frame.
  bool lifted_ = false;
  Vec2 finger_at_{};
};

}  // namespace vx::autopilot
