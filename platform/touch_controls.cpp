/*
 * Turns finger positions into a direction and magnitude for each on-screen stick. A press goes to
 * the first free stick whose area contains it, and that stick remembers the finger's number; moves
 * and lifts are then passed to all sticks, and each ignores fingers it does not hold.
 */
#include "platform/touch_controls.hpp"

#include <algorithm>

#include "platform/world.hpp"

namespace vx {

// Splits the value into length and unit direction: {0.3, 0.4} gives magnitude 0.5 and {0.6, 0.8},
// while {3, 4} gives the same direction at magnitude 1. The finger is left alone, since
// finger_move() also comes through here.
void Thumbstick::hold(Vec2 value) {
  float len = value.length();
  magnitude_ = std::min(len, 1.0f);
  direction_ = len > 0 ? Vec2{value.x / len, value.y / len} : Vec2{};
  hidden_ = false;
}

void Thumbstick::release() {
  direction_ = {};
  magnitude_ = 0;
  finger_ = -1;
  hidden_ = touch_area;
}

void Thumbstick::finger_down(int finger, Vec2 p) {
  finger_ = finger;
  center_ = p;
  direction_ = {};
  magnitude_ = 0;
  hidden_ = false;
}

void Thumbstick::finger_move(int finger, Vec2 p) {
  if (finger != finger_) return;
  // Half the background's width is full deflection: at 200 wide, 50 to the right reads 0.5. The
  // floor of 1 prevents division by zero.
  float radius = std::max(1.0f, background_size.x / 2);
  // Screen y grows downward; the stick reports y up.
  hold({(p.x - center_.x) / radius, (center_.y - p.y) / radius});
}

void Thumbstick::finger_up(int finger) {
  if (finger == finger_) release();
}

ThumbstickRef TouchControls::add_stick(std::string stick_name, Rect area) {
  Thumbstick stick;
  stick.name = std::move(stick_name);
  stick.area = area;
  sticks.push_back(stick);
  return {*this, sticks.size() - 1};
}

ThumbstickRef TouchControls::thumbstick(std::string_view stick_name) {
  for (std::size_t i = 0; i < sticks.size(); ++i)
    if (sticks[i].name == stick_name) return {*this, i};
  return {};
}

bool TouchControls::covers(Vec2 p) const {
  return std::any_of(sticks.begin(), sticks.end(),
                     [p](const Thumbstick& s) { return s.area.contains(p); });
}

void TouchControls::attached() { world().ui().register_overlay(*this); }

ThumbstickRef::ThumbstickRef(TouchControls& overlay, std::size_t index)
    : overlay_(overlay), index_(index) {}

Thumbstick* ThumbstickRef::get() const {
  TouchControls* overlay = overlay_.get();
  // The pointer is good only until the list of sticks changes, so fetch it again for each use.
  return overlay != nullptr && index_ < overlay->sticks.size() ? &overlay->sticks[index_] : nullptr;
}

bool TouchControls::finger_down(int finger, Vec2 p) {
  for (Thumbstick& s : sticks)
    if (s.finger() < 0 && s.area.contains(p)) {
      s.finger_down(finger, p);
      return true;
    }
  return false;
}

void TouchControls::finger_move(int finger, Vec2 p) {
  for (Thumbstick& s : sticks) s.finger_move(finger, p);
}

void TouchControls::finger_up(int finger) {
  for (Thumbstick& s : sticks) s.finger_up(finger);
}

void TouchControls::release_all() {
  for (Thumbstick& s : sticks) s.release();
}

}  // namespace vx
