#include "app/client/front_input.hpp"

#include <vector>

#include "battle/game_controller.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/thumbstick_roles.hpp"

namespace vx::client {
namespace {

// The HUD controls a gamepad button stands for, by the operations they
// run, the first one the player can reach first. START backs out of the
// large map before it pauses: the map covers the pause button, and pausing
// under it would let a later START resume the battle with the map shown.
std::vector<const char*> button_operations(GamepadButton button) {
  switch (button) {
    case GamepadButton::a:
      return {"PowerUps.Jumping"};
    case GamepadButton::b:
      return {"PowerUps.Rolling"};
    case GamepadButton::x:
      return {"PowerUps.PowerUpHealth"};
    case GamepadButton::y:
      return {"PowerUps.PowerUpShield"};
    case GamepadButton::left_shoulder:
      return {"PowerUps.PowerUpSpeed"};
    case GamepadButton::right_shoulder:
      return {"PowerUps.PowerUpLaser"};
    case GamepadButton::dpad_up:
      return {"PowerUps.PowerUpRocket"};
    case GamepadButton::dpad_down:
      return {"PowerUps.PowerUpGhost"};
    case GamepadButton::back:
      return {"ChangeCamera.swapcamera"};
    case GamepadButton::start:
      return {"GameController.CloseLargeMap", "PauseBtn.PausingGame"};
  }
  return {};
}

}  // namespace

void FrontInput::key(Key key, bool down) { world_.input().set_key(key, down); }

void FrontInput::mouse_move(Vec2 p) { world_.input().set_pointer(p, mouse_down_); }

void FrontInput::mouse_button(Vec2 p, bool down) {
  mouse_down_ = down;
  if (down) {
    // Outside the thumbsticks' halves and off the controls the button fires.
    const TouchControls* tc = world_.ui().overlay();
    const bool on_stick = tc != nullptr && tc->covers(p);
    mouse_fires_ = !on_stick && world_.ui().control_at(p) == nullptr;
  } else {
    mouse_fires_ = false;
  }
  world_.input().set_pointer(p, down);
  update_fire();
}

void FrontInput::touch(std::int64_t id, Vec2 p, TouchPhase phase) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) {
    if (phase != TouchPhase::down) return;
    // Finger 0 is the mouse; touches take the free ones after it.
    for (int f = 1; f < Input::kMaxFingers && it == fingers_.end(); ++f) {
      bool used = false;
      for (const auto& [other, n] : fingers_) used = used || n == f;
      if (!used) it = fingers_.emplace(id, f).first;
    }
    if (it == fingers_.end()) return;
  }
  const bool down = phase != TouchPhase::up;
  world_.input().set_touch(it->second, p, down);
  if (!down) fingers_.erase(it);
}

void FrontInput::update_fire() { world_.input().set_fire_source(mouse_fires_ || trigger_fires_); }

void FrontInput::gamepad_button(GamepadButton button) {
  for (const char* op : button_operations(button))
    for (Object* o : world_.objects()) {
      if (!o->active_in_hierarchy()) continue;
      auto* b = o->get<Button>();
      if (b != nullptr && b->bound_to(op) && world_.ui().control_at(b->rect().center()) == b) {
        tap_control(*b);
        return;
      }
    }
}

void FrontInput::gamepad_sticks(Vec2 left, Vec2 right, float trigger) {
  trigger_fires_ = trigger > 0.5f;
  update_fire();
  TouchControls* tc = world_.ui().overlay();
  if (tc == nullptr) return;
  // The left stick always moves, whichever screen side the player chose.
  const ThumbstickRoles roles = thumbstick_roles(TheVariables::shotside);
  const ThumbstickRef sticks[2] = {tc->thumbstick(roles.move), tc->thumbstick(roles.shoot)};
  const Vec2 values[2] = {left, right};
  for (int i = 0; i < 2; ++i) {
    Thumbstick* stick = sticks[i].get();
    if (stick == nullptr || stick->finger() >= 0) continue;  // a finger holds it
    if (values[i].length() > kStickDeadZone) {
      stick->hold(values[i]);
      holding_[i] = true;
    } else if (holding_[i]) {
      stick->release();
      holding_[i] = false;
    }
  }
}

void FrontInput::gamepad_lost() {
  trigger_fires_ = false;
  update_fire();
  if (TouchControls* tc = world_.ui().overlay())
    for (int i = 0; i < 2; ++i)
      if (holding_[i]) {
        tc->release_all();
        holding_[i] = false;
      }
}

void FrontInput::release_everything() {
  Input& in = world_.input();
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) in.set_key(static_cast<Key>(k), false);
  for (const auto& [id, f] : fingers_) in.set_touch(f, in.finger(f).position, false);
  fingers_.clear();
  if (mouse_down_) in.set_pointer(in.pointer_position(), false);
  mouse_down_ = mouse_fires_ = false;
  gamepad_lost();
}

void FrontInput::focus_lost() {
  release_everything();
  // The battle controller alone decides what a pause means; outside a
  // battle there is nothing to pause.
  if (Object* brain = world_.find("GameController"))
    if (auto* battle = brain->get<GameController>())
      battle->RequestPause(GameController::PauseRequest::pause_only);
}

}  // namespace vx::client
