// The browser front end: the game on the page's canvas, called once per
// animation frame by the browser.
#include <emscripten.h>

#include "app/web/page_probe.hpp"
#include "app/web/web_app.hpp"

namespace {

vx::web::WebApp app;

void frame(void*) { app.frame(); }

}  // namespace

int main() {
  if (!app.start()) return 1;
  vx::web::attach_probe(app);
  emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
  return 0;
}
