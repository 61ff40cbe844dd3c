#include "app/desktop/input_mapper.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx::desktop {
namespace {

constexpr float kStickDeadZone = 0.2f;

// The keyboard's keys the game and the front end know, by the game's names.
struct KeyName {
  SDL_Keycode code;
  Key key;
};
constexpr KeyName kKeys[] = {{SDLK_LEFT, Key::Left},
                             {SDLK_RIGHT, Key::Right},
                             {SDLK_UP, Key::Up},
                             {SDLK_DOWN, Key::Down},
                             {SDLK_w, Key::W},
                             {SDLK_a, Key::A},
                             {SDLK_s, Key::S},
                             {SDLK_d, Key::D},
                             {SDLK_SPACE, Key::Space},
                             {SDLK_ESCAPE, Key::Escape},
                             {SDLK_LCTRL, Key::LeftControl},
                             {SDLK_RETURN, Key::Return},
                             {SDLK_F11, Key::F11},
                             {SDLK_F12, Key::F12}};

std::optional<Key> game_key(SDL_Keycode code) {
  for (const KeyName& k : kKeys)
    if (k.code == code) return k.key;
  return std::nullopt;
}

SDL_Keycode sdl_key(Key key) {
  for (const KeyName& k : kKeys)
    if (k.key == key) return k.code;
  return SDLK_UNKNOWN;
}

// The HUD controls a gamepad button stands for, by the operations they run,
// in order: the first one the player can reach is pressed. START backs out
// of the large map before it pauses: the map covers the pause button, and
// pausing under it would let a later START resume with the map shown.
std::vector<const char*> button_operations(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return {"PowerUps.Jumping"};
    case SDL_CONTROLLER_BUTTON_B:
      return {"PowerUps.Rolling"};
    case SDL_CONTROLLER_BUTTON_X:
      return {"PowerUps.PowerUpHealth"};
    case SDL_CONTROLLER_BUTTON_Y:
      return {"PowerUps.PowerUpShield"};
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return {"PowerUps.PowerUpSpeed"};
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return {"PowerUps.PowerUpLaser"};
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return {"PowerUps.PowerUpRocket"};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return {"PowerUps.PowerUpGhost"};
    case SDL_CONTROLLER_BUTTON_BACK:
      return {"ChangeCamera.swapcamera"};
    case SDL_CONTROLLER_BUTTON_START:
      return {"GameController.CloseLargeMap", "PauseBtn.PausingGame"};
    default:
      return {};
  }
}

TouchControls* overlay(World& world) {
  for (Object* o : world.objects())
    if (auto* tc = o->get<TouchControls>(); tc != nullptr && o->active_in_hierarchy()) return tc;
  return nullptr;
}

}  // namespace

InputMapper::~InputMapper() {
  if (pad_ != nullptr) SDL_GameControllerClose(pad_);
}

FrontAction InputMapper::handle(const SDL_Event& e, const PointerSpace& space) {
  Input& in = world_.input();
  switch (e.type) {
    case SDL_QUIT:
      return FrontAction::quit;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return key(e.key.keysym.sym, e.key.keysym.mod, e.type == SDL_KEYDOWN, e.key.repeat != 0);
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        in.set_pointer(space.to_reference_from_window(static_cast<float>(e.motion.x),
                                                      static_cast<float>(e.motion.y)),
                       mouse_down_);
      return FrontAction::none;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        mouse_button(space.to_reference_from_window(static_cast<float>(e.button.x),
                                                    static_cast<float>(e.button.y)),
                     e.type == SDL_MOUSEBUTTONDOWN);
      return FrontAction::none;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 p = space.to_reference_from_normalised(e.tfinger.x, e.tfinger.y);
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it == fingers_.end()) {
        if (e.type != SDL_FINGERDOWN) return FrontAction::none;
        // Finger 0 is the mouse; touches take the free ones after it.
        for (int f = 1; f < Input::kMaxFingers; ++f) {
          bool used = false;
          for (auto& [id, n] : fingers_) used = used || n == f;
          if (!used) {
            it = fingers_.emplace(e.tfinger.fingerId, f).first;
            break;
          }
        }
        if (it == fingers_.end()) return FrontAction::none;
      }
      const bool down = e.type != SDL_FINGERUP;
      in.set_touch(it->second, p, down);
      if (!down) fingers_.erase(it);
      return FrontAction::none;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (pad_ == nullptr) {
        pad_ = SDL_GameControllerOpen(e.cdevice.which);
        if (pad_ != nullptr) log::info(std::string("gamepad: ") + SDL_GameControllerName(pad_));
      }
      return FrontAction::none;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ != nullptr &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        release_everything();
      }
      return FrontAction::none;
    case SDL_CONTROLLERBUTTONDOWN:
      gamepad_button(e.cbutton.button);
      return FrontAction::none;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        release_everything();
        if (TheVariables::status == "Playing") TheVariables::status = "Pausing";
      }
      return FrontAction::none;
    default:
      return FrontAction::none;
  }
}

FrontAction InputMapper::key(SDL_Keycode code, Uint16 mod, bool down, bool repeat) {
  if (down && !repeat) {
    if (code == SDLK_F11) return FrontAction::toggle_fullscreen;
    if (code == SDLK_RETURN && (mod & KMOD_ALT) != 0) return FrontAction::toggle_fullscreen;
    if (code == SDLK_F12) return FrontAction::screenshot;
  }
  if (auto k = game_key(code)) world_.input().set_key(*k, down);
  return FrontAction::none;
}

FrontAction InputMapper::script_key(Key key, bool down) {
  return this->key(sdl_key(key), KMOD_NONE, down, false);
}

void InputMapper::mouse_button(Vec2 p, bool down) {
  Input& in = world_.input();
  mouse_down_ = down;
  if (down) {
    // Outside the thumbsticks' halves and off the controls the button fires.
    bool on_stick = false;
    if (TouchControls* tc = overlay(world_))
      for (const Thumbstick& s : tc->sticks) on_stick = on_stick || s.area.contains(p);
    mouse_fires_ = !on_stick && world_.ui().control_at(p) == nullptr;
  } else {
    mouse_fires_ = false;
  }
  in.set_pointer(p, down);
  update_fire();
}

void InputMapper::update_fire() { world_.input().set_fire_source(mouse_fires_ || trigger_fires_); }

void InputMapper::gamepad_button(Uint8 button) {
  for (const char* op : button_operations(button))
    for (Object* o : world_.objects()) {
      if (!o->active_in_hierarchy()) continue;
      // Only a control a finger could tap: not one hidden under a panel
      // (the large map, a popup) that takes the taps over it.
      auto* b = o->get<Button>();
      if (b != nullptr && b->bound_to(op) && world_.ui().control_at(b->rect().center()) == b) {
        tap_control(*b);
        return;
      }
    }
}

void InputMapper::poll_gamepad() {
  if (pad_ == nullptr) return;
  auto axis = [&](SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad_, a)) / 32767.0f;
  };
  trigger_fires_ = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f;
  update_fire();
  TouchControls* tc = overlay(world_);
  if (tc == nullptr) return;
  // The left stick always moves, whichever screen side the player chose.
  const bool right_handed = TheVariables::shotside == "R";
  const char* names[2] = {right_handed ? "LeftThumbStick" : "RightThumbStick",
                          right_handed ? "RightThumbStick" : "LeftThumbStick"};
  const Vec2 values[2] = {{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)},
                          {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)}};
  for (int i = 0; i < 2; ++i) {
    Thumbstick* stick = tc->thumbstick(names[i]);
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

void InputMapper::release_everything() {
  Input& in = world_.input();
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) in.set_key(static_cast<Key>(k), false);
  for (auto& [id, f] : fingers_) in.set_touch(f, in.finger(f).position, false);
  fingers_.clear();
  if (mouse_down_) in.set_pointer(in.pointer_position(), false);
  mouse_down_ = mouse_fires_ = trigger_fires_ = false;
  update_fire();
  if (TouchControls* tc = overlay(world_))
    for (int i = 0; i < 2; ++i)
      if (holding_[i]) {
        tc->release_all();
        holding_[i] = false;
      }
}

}  // namespace vx::desktop
