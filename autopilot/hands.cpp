/*
 * Turns the autopilot's decisions into input: stick values go to the overlay's thumbsticks, taps
 * to the pointer. A press made by tap_at lasts until the next before_frame, so that must run every
 * frame or the finger stays down.
 */
#include "autopilot/hands.hpp"

#include "autopilot/sight.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace vx::autopilot {

// Lifts at the point that was pressed; lifted_ stays true until the following call.
void Hands::before_frame() {
  lifted_ = finger_down_;
  if (!finger_down_) return;
  world_.input().set_pointer(finger_at_, false);
  finger_down_ = false;
}

ThumbstickRef Hands::stick(bool left) const {
  TouchControls* overlay = world_.ui().overlay();
  // An overlay being destroyed counts as none, and hold then does nothing.
  if (overlay == nullptr || overlay->object().destroy_pending()) return {};
  return overlay->thumbstick(left ? "LeftThumbStick" : "RightThumbStick");
}

void Hands::hold(bool left, Vec2 value) {
  Thumbstick* s = stick(left).get();
  if (s == nullptr) return;
  if (value.x == 0 && value.y == 0) {
    if (!s->hidden()) s->release();
  } else {
    s->hold(value);
  }
}

// With right_hand_shoots true, the left stick moves and the right one shoots; false swaps them.
void Hands::move(Vec2 value, bool right_hand_shoots) { hold(right_hand_shoots, value); }

void Hands::shoot(Vec2 value, bool right_hand_shoots) { hold(!right_hand_shoots, value); }

void Hands::let_go() {
  hold(true, {});
  hold(false, {});
}

bool Hands::tap(std::string_view name) {
  Widget* control = visible_control(world_, name);
  if (control == nullptr || !tap_at(control->rect().center())) return false;
  // Reached only after a successful press, so refused taps are not counted.
  auto it = taps_.find(name);
  if (it == taps_.end()) it = taps_.emplace(std::string(name), 0).first;
  ++it->second;
  return true;
}

bool Hands::tap_at(Vec2 point) {
  if (finger_busy()) return false;
  world_.input().set_pointer(point, true);
  finger_at_ = point;
  finger_down_ = true;
  return true;
}

}  // namespace vx::autopilot
