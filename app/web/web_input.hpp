#pragma once
// The browser's events for the game: keys (by their physical code, as on
// the desktop), the mouse as finger 0, every touch as a finger of its own
// (two thumbsticks and a tap at once), the Gamepad API's standard mapping as
// the desktop maps a gamepad, and a hidden page or lost focus letting go of
// everything and pausing a battle in play. The canvas takes its touches for
// itself: the page never scrolls, zooms or selects under a finger.

#include <functional>

#include "app/client/front_input.hpp"

namespace vx {
class World;
}

namespace vx::web {

class WebInput {
 public:
  // Registers the page's callbacks; `canvas` is the canvas's CSS selector.
  WebInput(World& world, const char* canvas);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // The canvas's size in CSS pixels and in drawable pixels, for the
  // reference layout; set by the shell each frame before events arrive.
  void set_canvas(double css_width, double css_height, int width, int height);
  // Once a frame before the world's step.
  void poll_gamepad();

  client::FrontInput& front() { return front_; }
  // Called at a person's key, click or touch (the autopilot hands over).
  std::function<void()> on_person;
  void person_acts() {
    if (on_person) on_person();
  }
  Vec2 to_reference(double css_x, double css_y) const;

 private:
  client::FrontInput front_;
  const char* canvas_;
  double css_w_ = 1, css_h_ = 1;
  int width_ = 1, height_ = 1;
  bool pad_connected_ = false;
  bool pad_buttons_[18] = {};
};

}  // namespace vx::web
