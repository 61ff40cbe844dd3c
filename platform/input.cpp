/*
 * Turns the front end's samples into held state and one-frame edges. An edge is set on a change of
 * state and lasts until end_frame(), so a key tapped within one frame reads as pressed though no
 * longer held. Axes are computed from the held keys at each query.
 */
#include "platform/input.hpp"

namespace vx {
namespace {

// In the order of Key, as the position is the value; a missing entry would be a null pointer.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Left", "Right", "Up",     "Down",        "W",      "A",   "S",
    "D",    "Space", "Escape", "LeftControl", "Return", "F11", "F12"};

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

void Input::set_key(Key key, bool down) {
  if (down && !held_[index(key)]) pressed_[index(key)] = true;
  held_[index(key)] = down;
}

void Input::set_touch(int index, Vec2 position, bool down) {
  if (index < 0 || index >= kMaxFingers) return;
  Finger& f = fingers_[static_cast<std::size_t>(index)];
  f.position = position;
  if (down && !f.down) f.pressed = true;
  if (!down && f.down) f.released = true;
  f.down = down;
}

void Input::end_frame() {
  pressed_.fill(false);
  for (Finger& f : fingers_) {
    f.pressed = false;
    f.released = false;
  }
}

float Input::axis_raw(std::string_view name) const {
  float value = 0;
  if (name == "Horizontal") {
    // Opposite keys cancel to 0, and two keys for one side still count once.
    if (key(Key::Left) || key(Key::A)) value -= 1;
    if (key(Key::Right) || key(Key::D)) value += 1;
  } else if (name == "Vertical") {
    if (key(Key::Down) || key(Key::S)) value -= 1;
    if (key(Key::Up) || key(Key::W)) value += 1;
  }
  return value;
}

bool Input::button(std::string_view name) const {
  if (name == "Fire1") return key(Key::LeftControl) || fire_source_;
  return false;
}

}  // namespace vx
