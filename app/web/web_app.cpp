#include "app/web/web_app.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "app/client/render_quality.hpp"
#include "app/web/web_page.hpp"
#include "content/application.hpp"
#include "platform/log.hpp"

namespace vx::web {
namespace {

constexpr const char* kCanvas = "#canvas";
// Where the packed data puts the fonts.
constexpr const char* kFontDirectory = "/fonts";
// A phone at pixel ratio 3 would draw nine pixels for each one a player can
// tell apart: the canvas draws at most two per CSS pixel and at most a
// 1920 x 1080 frame's worth, and the quality level scales the 3D views below that.
constexpr double kMaxPixelRatio = 2;
constexpr double kMaxPixels = 1920.0 * 1080.0;
constexpr double kLongestFrame = 0.1;  // a stall (a tab in the background) does not become a leap
constexpr double kPrepareBudgetMs = 12;

}  // namespace

bool WebApp::start() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  // The game's own render target does the anti-aliasing the quality level asks for.
  attributes.antialias = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    show_failure(
        "This browser cannot show the game: it has no WebGL 2. Try a current Chrome, Firefox, "
        "Safari or Edge, with hardware acceleration on.");
    return false;
  }
  emscripten_webgl_make_context_current(context);
  std::string error;
  if (!view_.init(true, kFontDirectory, std::make_unique<client::SpriteAtlas>(), error)) {
    show_failure("The game cannot start: " + error);
    return false;
  }
  fit_canvas();
  last_time_ms_ = emscripten_get_now();
  return true;
}

void WebApp::begin_game() {
  std::string message;
  store_ = BrowserStore::open(storage_, &message);
  if (!message.empty()) show_notice(message);
  world_ = std::make_unique<World>(static_cast<std::uint64_t>(std::time(nullptr)));
  world_->address_opener = [](const std::string& address) { open_address(address); };
  world_->settings().vibration_available = WebVibration::available();
  input_ = std::make_unique<WebInput>(*world_, kCanvas);
  input_->set_canvas(css_w_, css_h_, width_, height_);
  // `?quality=N` keeps one render quality level for the whole run.
  if (std::optional<std::string> level = page_option("quality")) {
    const int n = std::atoi(level->c_str());
    if (n >= 0 && n <= 3 && !level->empty()) world_->quality().fix_level(n);
  }
  start_application(*world_, *store_);
  view_.prepare_levels(world_->quality());
  // `?autopilot` (or `?autopilot=soak`) lets the game's own player play a
  // demo, until a key, click or touch hands the controls back.
  if (std::optional<std::string> mode = page_option("autopilot")) {
    pilot_ = std::make_unique<autopilot::Autopilot>(
        *world_, *mode == "soak" ? autopilot::Mode::soak : autopilot::Mode::play,
        static_cast<std::uint64_t>(std::time(nullptr)));
    input_->on_person = [this] {
      if (!pilot_) return;
      pilot_->hand_back();
      pilot_.reset();
      log::info("autopilot: the player has the controls");
    };
  }
  hide_loading();
}

void WebApp::fit_canvas() {
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
  css_w = std::max(1.0, css_w);
  css_h = std::max(1.0, css_h);
  double full = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  if (css_w * css_h * full * full > kMaxPixels) full = std::sqrt(kMaxPixels / (css_w * css_h));
  // On a dense screen a level below the top draws the whole canvas at its
  // scale, not only the 3D views: the HUD keeps at least one pixel per CSS
  // pixel, and the 3D views draw straight into the canvas, without a pass
  // that scales them up. Every pixel the canvas saves is one the browser's
  // compositor need not copy, which matters as much on a software rasteriser.
  const float level_scale =
      world_ ? client::render_quality(world_->quality().current()).resolution_scale : 1.0f;
  double ratio = full;
  canvas_share_ = 1;
  if (full * level_scale >= 1 && level_scale < 1) {
    ratio = full * level_scale;
    canvas_share_ = level_scale;
  } else if (full > 1 && level_scale < 1) {
    ratio = 1;
    canvas_share_ = static_cast<float>(1 / full);
  }
  const int width = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
  if (width != width_ || height != height_)
    emscripten_set_canvas_element_size(kCanvas, width, height);
  css_w_ = css_w;
  css_h_ = css_h;
  width_ = width;
  height_ = height;
  pixel_ratio_ = static_cast<double>(width) / css_w;
  if (input_) input_->set_canvas(css_w_, css_h_, width_, height_);
}

void WebApp::frame() {
  const double now = emscripten_get_now();
  const double dt = std::min(kLongestFrame, (now - last_time_ms_) / 1000.0);
  last_time_ms_ = now;
  if (preparing_) {
    preparing_ = audio_.prepare(kPrepareBudgetMs);
    if (preparing_) return;
    begin_game();
    return;
  }
  fit_canvas();
  // The frame drawn last is on the screen once the next one is asked for.
  if (drawn_) view_.frame_shown(world_->quality(), width_, height_);
  input_->poll_gamepad();
  if (pilot_) pilot_->before_frame();
  world_->step(dt);
  audio_.sync(*world_);
  vibration_.follow(world_->settings());
  if (const std::string notice = store_->take_notice(); !notice.empty()) show_notice(notice);
  view_.collect(*world_);
  view_.draw(*world_, width_, height_, canvas_share_);
  drawn_ = true;
}

}  // namespace vx::web
