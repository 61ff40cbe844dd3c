#pragma once
// Turns SDL's events into the front end's input (client::FrontInput): keys,
// the mouse, touches as fingers, a gamepad's sticks and buttons, and a lost
// focus; the keys that belong to the window (fullscreen, screenshot) come
// back as actions for the shell.

#include <SDL.h>

#include <optional>

#include "app/client/front_input.hpp"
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
  explicit InputMapper(World& world) : front_(world) {}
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
  client::FrontInput front_;
  SDL_GameController* pad_ = nullptr;
};

}  // namespace vx::desktop
