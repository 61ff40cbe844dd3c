#pragma once
// Turns SDL's events into the game's input: keys for the axes and "Fire1",
// the mouse as one finger on the touch overlay (and as "Fire1" where no
// thumbstick or control is under it), touch events as fingers, and a
// gamepad's sticks as the two thumbsticks and its buttons as the HUD's
// power-up, jump, roll and pause buttons, pressed only where a finger could
// press them. Losing the focus while a battle is played pauses it as the
// pause button would.

#include <SDL.h>

#include <map>
#include <optional>

#include "app/client/ui_renderer.hpp"
#include "platform/input.hpp"
#include "platform/math.hpp"

namespace vx {
class World;
}

namespace vx::desktop {

// What the front end must do after an event, besides the game's input.
enum class FrontAction { none, quit, toggle_fullscreen, screenshot };

// How window coordinates meet the reference layout.
struct PointerSpace {
  client::LayoutFit fit;  // in drawable pixels
  float pixel_ratio = 1;  // drawable pixels per window unit
  int drawable_w = 0, drawable_h = 0;
  Vec2 to_reference_from_window(float x, float y) const {
    return fit.to_reference({x * pixel_ratio, y * pixel_ratio});
  }
  Vec2 to_reference_from_normalised(float x, float y) const {
    return fit.to_reference(
        {x * static_cast<float>(drawable_w), y * static_cast<float>(drawable_h)});
  }
};

class InputMapper {
 public:
  explicit InputMapper(World& world) : world_(world) {}
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;
  ~InputMapper();

  FrontAction handle(const SDL_Event& event, const PointerSpace& space);
  // A key of the keyboard: the front end's keys (F11 and Alt+Return
  // fullscreen, F12 screenshot) act on a press, the others reach the game.
  FrontAction key(SDL_Keycode code, Uint16 mod, bool down, bool repeat);
  // A key pressed or let go by a script, handled as the keyboard's.
  FrontAction script_key(Key key, bool down);
  // Once a frame before the world's step: the gamepad's sticks.
  void poll_gamepad();

 private:
  void mouse_button(Vec2 p, bool down);
  void gamepad_button(Uint8 button);
  void release_everything();
  void update_fire();

  World& world_;
  SDL_GameController* pad_ = nullptr;
  std::map<SDL_FingerID, int> fingers_;  // SDL finger to the game's finger 1..4
  bool mouse_down_ = false;
  bool mouse_fires_ = false;
  bool trigger_fires_ = false;
  bool holding_[2] = {false, false};  // sticks held by the gamepad
};

}  // namespace vx::desktop
