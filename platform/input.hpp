#pragma once
// Input for one frame, as the front end sampled it: keys held and pressed
// this frame, the named axes and buttons derived from them, and the primary
// pointer in reference-layout coordinates (1280 x 720, y down).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math.hpp"

namespace vx {

enum class Key : std::uint8_t {
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  Space,
  Escape,
  LeftControl,
  Return,
  F11,
  F12,
  Count
};

std::optional<Key> key_from_name(std::string_view name);

class Input {
 public:
  // --- Front end side ----------------------------------------------------
  void set_key(Key key, bool down);
  // Extra sources of "Fire1" besides left Ctrl (mouse button, gamepad).
  void set_fire_source(bool down) { fire_source_ = down; }
  // The primary pointer is finger 0 (the mouse on desktop).
  void set_pointer(Vec2 position, bool down) { set_touch(0, position, down); }
  static constexpr int kMaxFingers = 5;
  void set_touch(int finger, Vec2 position, bool down);
  // Clears what was pressed this frame; the world calls it after a frame.
  void end_frame();

  // --- Game side ---------------------------------------------------------
  bool key(Key key) const { return held_[index(key)]; }
  bool key_pressed(Key key) const { return pressed_[index(key)]; }
  // "Horizontal" (left/A -1, right/D +1) and "Vertical" (down/S -1, up/W +1),
  // raw: -1, 0 or 1. Unknown names read 0.
  float axis_raw(std::string_view name) const;
  // "Fire1": left Ctrl or another fire source held.
  bool button(std::string_view name) const;

  struct Finger {
    Vec2 position{};
    bool down = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
  };
  const Finger& finger(int index) const { return fingers_[static_cast<std::size_t>(index)]; }
  Vec2 pointer_position() const { return fingers_[0].position; }
  bool pointer_down() const { return fingers_[0].down; }
  bool pointer_pressed() const { return fingers_[0].pressed; }

 private:
  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> pressed_{};
  bool fire_source_ = false;
  std::array<Finger, kMaxFingers> fingers_{};
};

}  // namespace vx
