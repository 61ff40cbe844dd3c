/*
 * Translates SDL events one at a time into calls on the front end's input, and hands back an
 * action when an event concerns the window instead of the game. Real and scripted keys meet in one
 * method, so both follow the same rules. Sticks take another path: they are read by polling, from
 * the controller that the event handler opens and closes as devices come and go.
 */
#include "app/desktop/input_mapper.hpp"

#include <string>

#include "platform/log.hpp"

namespace vx::desktop {
namespace {

// The keyboard's keys the game and the front end know, by the game's names.
struct KeyName {
  SDL_Keycode code;
  Key key;
};
// Searched in both directions, by SDL code for the keyboard and by game key for scripts, so a code
// or key listed twice would only ever match its first row.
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

// A gamepad's buttons as the game's, by SDL's standard controller layout.
std::optional<client::GamepadButton> pad_button(Uint8 button) {
  using B = client::GamepadButton;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return B::a;
    case SDL_CONTROLLER_BUTTON_B:
      return B::b;
    case SDL_CONTROLLER_BUTTON_X:
      return B::x;
    case SDL_CONTROLLER_BUTTON_Y:
      return B::y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return B::left_shoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return B::right_shoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return B::dpad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return B::dpad_down;
    case SDL_CONTROLLER_BUTTON_BACK:
      return B::back;
    case SDL_CONTROLLER_BUTTON_START:
      return B::start;
    default:
      return std::nullopt;
  }
}

}  // namespace

InputMapper::~InputMapper() {
  // The mapper owns the open controller, and copying is deleted so that two mappers cannot close
  // the same handle.
  if (pad_ != nullptr) SDL_GameControllerClose(pad_);
}

FrontAction InputMapper::handle(const SDL_Event& e, const PointerSpace& space) {
  using Phase = client::FrontInput::TouchPhase;
  switch (e.type) {
    case SDL_QUIT:
      return FrontAction::quit;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return key(e.key.keysym.sym, e.key.keysym.mod, e.type == SDL_KEYDOWN, e.key.repeat != 0);
    case SDL_MOUSEMOTION:
      // SDL can also report a touch as mouse events marked with this id. They are skipped here and
      // for buttons, since the finger events already deliver the touch.
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        front_.mouse_move(space.to_reference_from_window(static_cast<float>(e.motion.x),
                                                         static_cast<float>(e.motion.y)));
      return FrontAction::none;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        front_.mouse_button(space.to_reference_from_window(static_cast<float>(e.button.x),
                                                           static_cast<float>(e.button.y)),
                            e.type == SDL_MOUSEBUTTONDOWN);
      return FrontAction::none;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Finger positions arrive as fractions of the window, so they scale by the drawable size: x
      // 0.5 on a 1280 wide drawable is pixel 640 before the layout fit.
      front_.touch(e.tfinger.fingerId, space.to_reference_from_normalised(e.tfinger.x, e.tfinger.y),
                   e.type == SDL_FINGERDOWN ? Phase::down
                   : e.type == SDL_FINGERUP ? Phase::up
                                            : Phase::move);
      return FrontAction::none;
    case SDL_CONTROLLERDEVICEADDED:
      // One controller is used at a time; another that is plugged in meanwhile is not opened.
      if (pad_ == nullptr) {
        pad_ = SDL_GameControllerOpen(e.cdevice.which);
        if (pad_ != nullptr) log::info(std::string("gamepad: ") + SDL_GameControllerName(pad_));
      }
      return FrontAction::none;
    case SDL_CONTROLLERDEVICEREMOVED:
      // On removal SDL gives an instance id, not the device index it gave on adding, so the open
      // pad must be asked for its own id.
      if (pad_ != nullptr &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        // A pad that is gone can no longer report anything as let go, so whatever was held is
        // released here.
        front_.release_everything();
      }
      return FrontAction::none;
    case SDL_CONTROLLERBUTTONDOWN:
      if (auto b = pad_button(e.cbutton.button)) front_.gamepad_button(*b);
      return FrontAction::none;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) front_.focus_lost();
      return FrontAction::none;
    default:
      return FrontAction::none;
  }
}

FrontAction InputMapper::key(SDL_Keycode code, Uint16 mod, bool down, bool repeat) {
  // Auto-repeat is excluded so that holding F11 toggles once. Return without Alt falls through to
  // the game.
  if (down && !repeat) {
    if (code == SDLK_F11) return FrontAction::toggle_fullscreen;
    if (code == SDLK_RETURN && (mod & KMOD_ALT) != 0) return FrontAction::toggle_fullscreen;
    if (code == SDLK_F12) return FrontAction::screenshot;
  }
  if (auto k = game_key(code)) front_.key(*k, down);
  return FrontAction::none;
}

// Goes through the SDL code without modifiers, so a scripted F11 toggles fullscreen but a scripted
// Return cannot. A key outside the table becomes SDLK_UNKNOWN, which matches nothing.
FrontAction InputMapper::script_key(Key key, bool down) {
  return this->key(sdl_key(key), KMOD_NONE, down, false);
}

void InputMapper::poll_gamepad() {
  if (pad_ == nullptr) return;
  // SDL's axes span -32768 to 32767, so full right gives exactly 1 and full left slightly less
  // than -1.
  auto axis = [&](SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad_, a)) / 32767.0f;
  };
  // SDL's y axes point down; the game's point up.
  front_.gamepad_sticks({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)},
                        {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)},
                        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

}  // namespace vx::desktop
