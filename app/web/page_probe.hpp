#pragma once
// Read-only questions the page (and its browser tests) may ask the running
// game. Nothing here changes the game.
//   Module._vx_probe_print(EXPR): the value of a simulator expression
//     (`status`, `currentscene`, `tropperX`, `count(tag=Enemy)`,
//     `text(name=N)`, `store(KEY)` ...) as JSON, "" when it does not parse
//   Module._vx_probe_widget(NAME): "x y width height" in CSS pixels of the
//     first visible widget on an object named NAME or bound to the
//     operation NAME ("PauseBtn.PausingGame"), "" when there is none
//   Module._vx_probe_drawing(): the renderers' first-time work so far, as
//     JSON: {"warmedUp": bool, "firstDraws": n, "buffersMade": n,
//     "meshesBuilt": n}, "" before the game runs
// Each returns a C string that lives until the next call.

namespace vx::web {

class WebApp;
void attach_probe(WebApp& app);

}  // namespace vx::web
