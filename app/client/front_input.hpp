#pragma once
// What a player's hands do, in the game's terms, for every front end: keys
// for the axes and "Fire1", the mouse as finger 0 (and as "Fire1" where no
// thumbstick or control is under it), touches as the fingers after it, a
// gamepad's sticks as the two thumbsticks and its buttons as the HUD's
// controls. A shell turns its own events (SDL's, the browser's) into these
// calls; positions are in the 1280 x 720 reference layout.

#include <cstdint>
#include <map>

#include "platform/input.hpp"
#include "platform/math.hpp"

namespace vx {
class World;
}

namespace vx::client {

enum class GamepadButton {
  a,
  b,
  x,
  y,
  left_shoulder,
  right_shoulder,
  dpad_up,
  dpad_down,
  back,
  start
};

class FrontInput {
 public:
  explicit FrontInput(World& world) : world_(world) {}
  FrontInput(const FrontInput&) = delete;
  FrontInput& operator=(const FrontInput&) = delete;

  void key(Key key, bool down);
  void mouse_move(Vec2 p);
  void mouse_button(Vec2 p, bool down);
  // A touch by the shell's own id. More fingers than the game tracks, and
  // moves or lifts of a touch it never saw land, are ignored.
  enum class TouchPhase { down, move, up };
  void touch(std::int64_t id, Vec2 p, TouchPhase phase);
  // Once a frame: the gamepad's sticks (y up, -1..1) and its right trigger.
  void gamepad_sticks(Vec2 left, Vec2 right, float trigger);
  // Presses the HUD control the button stands for, only where a finger
  // could press it: never one under a panel (the large map, a popup) that
  // takes the taps over it.
  void gamepad_button(GamepadButton button);
  // The gamepad went away: its sticks let go.
  void gamepad_lost();
  // The window lost the focus or the page was hidden: every key, finger and
  // stick lets go, and a battle in play pauses as its pause button would.
  void focus_lost();
  // Every key, finger and stick lets go (a cancelled touch, a lost focus).
  void release_everything();

  static constexpr float kStickDeadZone = 0.2f;

 private:
  void update_fire();

  World& world_;
  std::map<std::int64_t, int> fingers_;  // the shell's touch id to the game's finger 1..
  bool mouse_down_ = false;
  bool mouse_fires_ = false;
  bool trigger_fires_ = false;
  bool holding_[2] = {false, false};  // sticks held by the gamepad
};

}  // namespace vx::client
