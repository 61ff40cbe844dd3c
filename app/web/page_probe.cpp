/*
 * Lets JavaScript on the page query the running game through exported C functions. attach_probe
 * stores the app in g_app, and each exported function reaches the world through that pointer, so a
 * call made before the world exists gets an empty string. The replies share one string, g_answer,
 * which the next call overwrites.
 */
#include "app/web/page_probe.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <optional>
#include <string>

#include "app/client/ui_renderer.hpp"
#include "app/web/web_app.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "script/expression.hpp"
#include "script/json.hpp"

namespace vx::web {
namespace {

WebApp* g_app = nullptr;
std::string g_answer;

// Keeps the text in a global so that the returned pointer stays valid after the exported function
// returns; a pointer into a local string would dangle.
const char* answer(std::string text) {
  g_answer = std::move(text);
  return g_answer.c_str();
}

bool named_or_bound(const Object& o, const Widget& w, const std::string& name) {
  if (o.name == name) return true;
  if (const auto* b = dynamic_cast<const Button*>(&w)) return b->bound_to(name);
  if (const auto* t = dynamic_cast<const Toggle*>(&w)) return t->bound_to(name);
  return false;
}

}  // namespace

void attach_probe(WebApp& app) { g_app = &app; }

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vx_probe_print(const char* expression) {
  // The world is null until WebApp::begin_game makes it, which is after the sounds are prepared,
  // so an attached app alone is not enough.
  World* world = g_app != nullptr ? g_app->world() : nullptr;
  std::string error;
  std::optional<sim::Expression> e = sim::Expression::parse(expression, &error);
  if (world == nullptr || !e) return answer("");
  return answer(e->evaluate(*world).dump());
}

EMSCRIPTEN_KEEPALIVE const char* vx_probe_widget(const char* name) {
  World* world = g_app != nullptr ? g_app->world() : nullptr;
  if (world == nullptr) return answer("");
  int width = 0, height = 0;
  emscripten_get_canvas_element_size("#canvas", &width, &height);
  const client::LayoutFit fit = client::LayoutFit::fit(width, height);
  // The fit takes a layout rectangle to drawable pixels and this ratio takes those to CSS pixels:
  // with fit.x 0, scale 1.5 and ratio 2, a widget at x 100 is reported at 75.
  const double css = g_app->pixel_ratio();
  for (const Object* o : world->objects()) {
    if (!o->active_in_hierarchy()) continue;
    for (const auto& component : o->components()) {
      const auto* w = dynamic_cast<const Widget*>(component.get());
      if (w == nullptr || !w->visible() || !named_or_bound(*o, *w, name)) continue;
      const Rect r = w->rect();
      return answer(std::to_string((fit.x + r.x * fit.scale) / css) + " " +
                    std::to_string((fit.y + r.y * fit.scale) / css) + " " +
                    std::to_string(r.w * fit.scale / css) + " " +
                    std::to_string(r.h * fit.scale / css));
    }
  }
  return answer("");
}

EMSCRIPTEN_KEEPALIVE const char* vx_probe_drawing() {
  if (g_app == nullptr || g_app->world() == nullptr) return answer("");
  const client::GameView& view = g_app->view();
  const client::DrawWork work = view.work();
  sim::Json out = sim::Json::object();
  out.add("warmedUp", sim::Json::boolean(view.warmed_up()))
      .add("firstDraws", sim::Json::integer(work.first_draws))
      .add("buffersMade", sim::Json::integer(work.buffers_made))
      .add("meshesBuilt", sim::Json::integer(work.meshes_built));
  return answer(out.dump());
}
}

}  // namespace vx::web
