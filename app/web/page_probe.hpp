#pragma once
// Read-only questions the page (and its browser tests) may ask the running
// game, as the simulator's `print` does: the battle status, the screen, where
// a control sits on the page and what a text says. Nothing here changes the
// game.
//   Module._vx_probe_status(), Module._vx_probe_screen()
//   Module._vx_probe_widget(NAME): "x y width height" in CSS pixels of the
//     first visible widget on an object named NAME or bound to the
//     operation NAME ("PauseBtn.PausingGame"), "" when there is none
//   Module._vx_probe_text(NAME): the text of the object named NAME
// Each returns a C string that lives until the next call.

namespace vx::web {

class WebApp;
void attach_probe(WebApp& app);

}  // namespace vx::web
