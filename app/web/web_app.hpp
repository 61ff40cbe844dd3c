#pragma once
// The game in a browser page: a WebGL 2 context on the page's canvas, the
// shared front-end core drawing the world, the page's events as the
// player's input, WebAudio for sound and browser storage for the store.
// The browser calls `frame` once per animation frame.

#include <memory>
#include <string>

#include "app/client/game_view.hpp"
#include "app/web/browser_store.hpp"
#include "app/web/local_storage.hpp"
#include "app/web/web_audio.hpp"
#include "app/web/web_input.hpp"
#include "app/web/web_vibration.hpp"
#include "autopilot/autopilot.hpp"
#include "platform/world.hpp"

namespace vx::web {

class WebApp {
 public:
  // False, with the reason shown on the page, when there is no WebGL 2 or
  // the game's data cannot be read.
  bool start();
  void frame();

  World* world() { return world_.get(); }
  // Drawable pixels per CSS pixel of the canvas this frame.
  double pixel_ratio() const { return pixel_ratio_; }
  const client::GameView& view() const { return view_; }

 private:
  void fit_canvas();
  void begin_game();

  LocalStorage storage_;
  std::unique_ptr<BrowserStore> store_;
  std::unique_ptr<World> world_;
  std::unique_ptr<WebInput> input_;
  WebAudio audio_;
  WebVibration vibration_;
  client::GameView view_;
  std::unique_ptr<autopilot::Autopilot> pilot_;  // `?autopilot`: until a person takes over
  bool preparing_ = true;                        // making the sounds before the first screen
  bool drawn_ = false;                           // a frame has been drawn
  double last_time_ms_ = 0;
  double css_w_ = 0, css_h_ = 0;
  int width_ = 0, height_ = 0;
  double pixel_ratio_ = 1;
  float canvas_share_ = 1;  // how much of the level's 3D scale the canvas's own size holds
};

}  // namespace vx::web
