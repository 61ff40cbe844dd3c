#include "app/desktop/desktop_app.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "app/desktop/audio_device.hpp"
#include "app/desktop/font_atlas.hpp"
#include "app/desktop/input_mapper.hpp"
#include "app/desktop/render_quality.hpp"
#include "app/desktop/render_target.hpp"
#include "app/desktop/scene_collector.hpp"
#include "app/desktop/scene_renderer.hpp"
#include "app/desktop/screenshot.hpp"
#include "app/desktop/sprite_atlas.hpp"
#include "app/desktop/ui_renderer.hpp"
#include "app/desktop/window.hpp"
#include "app/store/open_store.hpp"
#include "app/store/store_paths.hpp"
#include "content/application.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace vx::desktop {

struct DesktopApp::Parts {
  FontAtlas font;
  std::unique_ptr<SpriteAtlas> sprites;
  Window window;
  SceneRenderer scene;
  UiRenderer ui;
  RenderTarget target;
  AudioDevice audio;
  std::unique_ptr<World> world;
  std::unique_ptr<Store> store;
  std::unique_ptr<InputMapper> input;
  SceneFrame frame;
  int msaa = -1;  // the samples in use; changes wait for an expensive reset
};

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;
constexpr double kLongestFrame = 0.1;  // a stall does not become a leap

int fail(const std::string& message) {
  std::cerr << "vantorix: error: " << message << "\n";
  return 1;
}

}  // namespace

DesktopApp::DesktopApp(Options options) : options_(std::move(options)), parts_(new Parts) {}

DesktopApp::~DesktopApp() {
  // The world goes before the window, whose context the renderers use.
  parts_.reset();
  SDL_Quit();
}

int DesktopApp::run() {
  Parts& p = *parts_;
  std::string error;
  if (!p.font.load(FontAtlas::default_directory(), error)) return fail(error);
  p.sprites = std::make_unique<SpriteAtlas>();

  WindowConfig config;
  config.width = options_.width;
  config.height = options_.height;
  config.fullscreen = options_.fullscreen;
  config.vsync = options_.bench_frames == 0;
  if (!p.window.open(config, error)) return fail(error);
  if (!p.scene.init(p.window.es(), error) || !p.ui.init(p.window.es(), p.font, *p.sprites, error))
    return fail("the renderer's shaders do not build on this OpenGL: " + error);
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  p.audio.open();

  const std::uint64_t seed =
      options_.seed_given
          ? options_.seed
          : (options_.fixed_step() ? 1 : static_cast<std::uint64_t>(std::time(nullptr)));
  p.world = std::make_unique<World>(seed);
  // A store that cannot be read is set aside and the game starts afresh.
  p.store = open_store(options_.store, nullptr);
  p.input = std::make_unique<InputMapper>(*p.world);
  if (options_.quality >= 0) p.world->quality().set_level(options_.quality, true);
  start_application(*p.world, *p.store);

  const bool fixed = options_.fixed_step();
  const int last_frame = options_.bench_frames > 0 ? options_.bench_frames : options_.frames;
  auto previous = std::chrono::steady_clock::now();
  const auto started = previous;
  bool running = true;
  for (int n = 1; running; ++n) {
    int dw = 0, dh = 0;
    p.window.drawable_size(dw, dh);
    PointerSpace space{LayoutFit::fit(dw, dh), p.window.pixel_ratio(), dw, dh};
    bool take_screenshot = false;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      switch (p.input->handle(e, space)) {
        case FrontAction::quit:
          running = false;
          break;
        case FrontAction::toggle_fullscreen:
          p.window.toggle_fullscreen();
          break;
        case FrontAction::screenshot:
          take_screenshot = true;
          break;
        case FrontAction::none:
          break;
      }
    }
    p.input->poll_gamepad();

    auto now = std::chrono::steady_clock::now();
    double dt =
        fixed ? kFixedFrame
              : std::min(kLongestFrame, std::chrono::duration<double>(now - previous).count());
    previous = now;
    p.world->step(dt);
    p.audio.sync(*p.world);

    // Draw: the 3D views at the quality's scale, then the UI at full size.
    RenderQuality q = render_quality(p.world->quality().current());
    // Anti-aliasing changes only when the level asks for costly changes at
    // once; otherwise the samples in use stay.
    QualitySettings& levels = p.world->quality();
    if (p.msaa < 0 || levels.expensive_pending()) {
      p.msaa = q.msaa_samples;
      levels.clear_expensive_pending();
    }
    q.msaa_samples = p.msaa;
    p.scene.set_segments(q.segments);
    p.target.prepare(dw, dh, q);
    collect_scene(*p.world, p.frame);
    p.target.bind();
    LayoutFit tfit = LayoutFit::fit(p.target.width(), p.target.height());
    p.scene.draw(p.frame, p.target.width(), p.target.height(),
                 {tfit.x, tfit.y, kReferenceWidth * tfit.scale, kReferenceHeight * tfit.scale});
    p.target.present();
    p.ui.draw(*p.world, dw, dh);

    const bool last = last_frame > 0 && n >= last_frame;
    if (take_screenshot) {
      std::string dir = data_directory();
      if (dir.empty()) {
        log::error("screenshot not saved: no data directory");
      } else {
        std::string path = screenshot_path(dir);
        if (save_png(read_window_pixels(dw, dh), path, error))
          log::info("screenshot saved: " + path);
        else
          log::error("screenshot not saved: " + error);
      }
    }
    if (last && !options_.screenshot.empty()) {
      if (!save_png(read_window_pixels(dw, dh), options_.screenshot, error)) return fail(error);
      log::info("screenshot saved: " + options_.screenshot);
    }
    p.window.swap();
    if (last) running = false;
  }

  if (options_.bench_frames > 0) {
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int dw = 0, dh = 0;
    p.window.drawable_size(dw, dh);
    std::printf("bench: %d frames in %.2f s = %.1f fps at %dx%d, quality %d, %s\n",
                options_.bench_frames, seconds, options_.bench_frames / seconds, dw, dh,
                p.world->quality().level(), p.window.renderer_name().c_str());
  }
  return 0;
}

}  // namespace vx::desktop
