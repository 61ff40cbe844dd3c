#include "app/desktop/desktop_app.hpp"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "app/client/font_atlas.hpp"
#include "app/client/game_view.hpp"
#include "app/client/script_player.hpp"
#include "app/client/ui_renderer.hpp"
#include "app/desktop/address_opener.hpp"
#include "app/desktop/audio_device.hpp"
#include "app/desktop/autopilot_handover.hpp"
#include "app/desktop/bench_report.hpp"
#include "app/desktop/input_mapper.hpp"
#include "app/desktop/screenshot.hpp"
#include "app/desktop/sprite_cache.hpp"
#include "app/desktop/watched_store.hpp"
#include "app/desktop/window.hpp"
#include "app/store/open_store.hpp"
#include "app/store/store_paths.hpp"
#include "autopilot/autopilot.hpp"
#include "bench/load/battle_load.hpp"
#include "content/application.hpp"
#include "platform/log.hpp"
#include "platform/memory_store.hpp"
#include "platform/utf8_text.hpp"
#include "platform/world.hpp"
#include "scenes/entrance_controller.hpp"

namespace vx::desktop {

struct DesktopApp::Parts {
  Window window;
  client::GameView view;  // goes before the window, whose context it uses
  AudioDevice audio;      // after the window: its opening is over before the video quits
  AddressOpener opener;   // outlives the world that calls it
  std::unique_ptr<World> world;
  std::unique_ptr<Store> store;
  std::unique_ptr<WatchedStore> watched_store;  // the store as the game sees it
  std::unique_ptr<InputMapper> input;
  std::unique_ptr<bench::BattleLoad> bench;
  std::unique_ptr<client::ScriptPlayer> script;
  std::unique_ptr<autopilot::Autopilot> pilot;  // until a person takes over
  int width = 0, height = 0;                    // of the drawable, this frame
  bool running = true;
  bool screenshot_wanted = false;  // F12 this frame: saved once it is drawn
  // The fullscreen choice of the settings panel last followed: the window
  // changes only when the choice does, so F11 and --fullscreen still hold.
  bool fullscreen_choice = false;
};

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;
constexpr double kLongestFrame = 0.1;  // a stall does not become a leap

int fail(const std::string& message) {
  std::cerr << "vantorix: error: " << printable_text(message) << "\n";
  return 1;
}

// What the front end can see of a frame's work, counted so far; two of
// these tell what happened in the frame between them.
struct WorkSeen {
  double cpu = 0, cpu_in_system = 0;  // the processor time of all threads
  long preempted = 0;
  long page_faults = 0;
  int drovaks = 0;
  std::size_t objects = 0;
  long long saves = 0;
  client::DrawWork drawing;
};

unsigned events_between(const WorkSeen& a, const WorkSeen& b) {
  unsigned events = 0;
  if (b.drovaks > a.drovaks) events |= kDrovakCame;
  if (b.objects > a.objects) events |= kObjectsMade;
  if (b.saves > a.saves) events |= kStoreSaved;
  if (b.drawing.first_draws > a.drawing.first_draws) events |= kFirstDraw;
  if (b.drawing.buffers_made > a.drawing.buffers_made) events |= kBuffersMade;
  if (b.drawing.buffer_growths > a.drawing.buffer_growths) events |= kBufferGrew;
  if (b.drawing.meshes_built > a.drawing.meshes_built) events |= kMeshesBuilt;
  if (b.drawing.texts_laid_out > a.drawing.texts_laid_out) events |= kTextsLaidOut;
  return events;
}

}  // namespace

DesktopApp::DesktopApp(Options options)
    : options_(std::move(options)),
      parts_(new Parts),
      report_(std::make_unique<BenchReport>(BenchReport::Clock::now())) {}

void DesktopApp::count_allocations_with(AllocationCounters counters) {
  report_->count_allocations_with(counters);
}

DesktopApp::~DesktopApp() {
  // The world goes before the window, whose context the renderers use.
  parts_.reset();
  SDL_Quit();
}

int DesktopApp::run() {
  std::string error;
  if (!start(error)) {
    fail(error);
    return script_exit_ != 0 ? script_exit_ : 1;
  }
  Parts& p = *parts_;
  const bool fixed = options_.fixed_step();
  using Clock = std::chrono::steady_clock;
  auto previous = Clock::now();
  // A benchmark counts its frames from the moment the battle is full.
  int counted = 0;
  bool counting = !p.bench;
  const int last_frame = options_.bench_frames > 0 ? options_.bench_frames : options_.frames;
  WorkSeen seen;  // at the end of the frame before
  auto work_seen = [&p] {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return WorkSeen{seconds(use.ru_utime) + seconds(use.ru_stime),
                    seconds(use.ru_stime),
                    use.ru_nivcsw,
                    use.ru_minflt + use.ru_majflt,
                    p.bench ? p.bench->drovaks() : 0,
                    p.world->object_count(),
                    p.watched_store->saves(),
                    p.view.work()};
  };
  for (int n = 1; p.running; ++n) {
    handle_events();
    report_->game_step_begins();
    if (p.bench) {
      p.bench->before_frame(n);
      if (!counting && p.bench->ready()) {
        counting = true;
        report_->start_counting(options_.bench_frames);
      }
    }
    auto now = Clock::now();
    const double wall = std::chrono::duration<double>(now - previous).count();
    double dt = fixed ? kFixedFrame : std::min(kLongestFrame, wall);
    previous = now;
    // A script's commands run around the frame, as in the simulator; once it
    // is over the frame is drawn without a step and the program ends.
    bool script_over = false;
    if (p.script) {
      p.script->before_frame();
      script_over = p.script->finished();
    }
    // The watcher of the quality level measures how fast frames really draw:
    // in play and in a benchmark by the wall clock; a script or a run of
    // frames stays a pure function of its input.
    const bool wall_clock = !fixed || p.bench;
    const bool in_menu = p.world->scene_name() == kApplicationScene;
    const int level = p.world->quality().level();
    if (p.pilot) p.pilot->before_frame();
    if (!script_over) p.world->step(dt, wall_clock ? wall : dt);
    if (counting) report_->game_step_ends();
    if (p.script && !script_over) {
      p.script->after_frame();
      script_over = p.script->finished();
    }
    follow_fullscreen_choice();
    p.audio.sync(*p.world);
    p.opener.reap();
    auto stepped = Clock::now();
    p.view.collect(*p.world);
    auto collected = Clock::now();
    p.view.draw(*p.world, p.width, p.height);

    if (counting) ++counted;
    const bool last = (last_frame > 0 && counted >= last_frame) || script_over;
    if (p.screenshot_wanted) {
      save_screenshot();
      p.screenshot_wanted = false;
    }
    // A shot of a frame the run does not reach is taken from the frame it
    // ends on (the window was closed, the script is over) rather than lost.
    const bool ending = last || !p.running;
    for (const Options::Shot& shot : options_.shots)
      if (shot.frame == n || (ending && shot.frame > n)) {
        if (!save_png(read_window_pixels(p.width, p.height), shot.path, error)) return fail(error);
        if (shot.frame == n)
          log::info("screenshot saved: " + shot.path);
        else
          log::warning("screenshot of frame " + std::to_string(shot.frame) + " saved from frame " +
                       std::to_string(n) + ", the last one: " + shot.path);
      }
    if (last && !options_.screenshot.empty()) {
      if (!save_png(read_window_pixels(p.width, p.height), options_.screenshot, error))
        return fail(error);
      log::info("screenshot saved: " + options_.screenshot);
    }
    const auto drawn = Clock::now();
    p.window.swap();
    if (last) p.running = false;
    const auto shown = Clock::now();
    // The frame that built the application scene is the menu's first.
    report_->frame_shown(!in_menu && p.world->scene_name() == kApplicationScene,
                         std::chrono::duration<double>(shown - now).count());
    // Every level's first-time work is done once the entrance's still title
    // is on the screen.
    p.view.frame_shown(p.world->quality(), p.width, p.height);
    if (p.bench) {
      // Read after the frame is on the screen, so the reading is not timed.
      const WorkSeen now_seen = work_seen();
      if (counting) {
        using Seconds = std::chrono::duration<double>;
        FrameSample f;
        f.number = counted;
        f.game_time = p.world->time().time;
        f.level = p.world->quality().level();
        f.step = Seconds(stepped - now).count();
        f.collect = Seconds(collected - stepped).count();
        f.draw = Seconds(drawn - collected).count();
        f.swap = Seconds(shown - drawn).count();
        f.whole = Seconds(shown - now).count();
        f.cpu = now_seen.cpu - seen.cpu;
        f.cpu_in_system = now_seen.cpu_in_system - seen.cpu_in_system;
        f.preempted = now_seen.preempted - seen.preempted;
        f.page_faults = now_seen.page_faults - seen.page_faults;
        f.events = events_between(seen, now_seen);
        const std::vector<client::DrawItem>& items = p.view.frame().items;
        f.meshes = static_cast<int>(items.size());
        f.see_through = static_cast<int>(std::count_if(
            items.begin(), items.end(), [](const client::DrawItem& i) { return i.blended; }));
        f.triangles = p.view.scene().triangles_drawn();
        if (p.world->quality().level() != level) f.events |= kLevelChanged;
        report_->add_frame(f);
      }
      seen = now_seen;
    }
  }

  int exit_code = 0;
  if (p.script) {
    std::string why;
    exit_code = p.script->finish(why);
    if (!why.empty()) std::cerr << "vantorix: " << printable_text(why) << "\n";
  }
  if (p.bench) {
    BenchReport::Scene scene;
    scene.width = p.width;
    scene.height = p.height;
    scene.target_width = p.view.target().width();
    scene.target_height = p.view.target().height();
    scene.samples = p.view.target().samples();
    scene.level = p.world->quality().level();
    scene.renderer = p.window.renderer_name();
    scene.drovaks = p.bench->drovaks();
    scene.meshes = p.view.frame().items.size();
    scene.triangles = p.view.scene().triangles_drawn();
    scene.draw_calls = p.view.scene().draw_calls();
    report_->print(stdout, scene);
  }
  return exit_code;
}

bool DesktopApp::start(std::string& error) {
  Parts& p = *parts_;
  // A store that cannot be read is set aside and the game starts afresh. A
  // script without a store of its own plays on one in memory, as in the
  // simulator, so that it runs the same every time. Another program's
  // database named by --store is refused, and the game does not start.
  if (!options_.script.empty() && options_.store.empty())
    p.store = std::make_unique<MemoryStore>();
  else
    p.store = open_store(options_.store, nullptr);
  if (!p.store) {
    error = "not starting: " + options_.store + " (--store) is another program's database";
    return false;
  }
  WindowConfig config;
  config.width = options_.width;
  config.height = options_.height;
  config.fullscreen = options_.fullscreen;
  config.vsync = options_.bench_frames == 0;
  if (!p.window.open(config, error)) return false;
  if (!p.view.init(p.window.es(), client::FontAtlas::default_directory(),
                   load_sprite_atlas(data_directory()), error))
    return false;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The last of SDL's subsystems: the audio's opens beside the first frames.
  p.audio.start();

  const std::uint64_t seed =
      options_.seed_given
          ? options_.seed
          : (options_.fixed_step() ? 1 : static_cast<std::uint64_t>(std::time(nullptr)));
  p.world = std::make_unique<World>(seed);
  p.world->address_opener = [&p](const std::string& address) { p.opener.open(address); };
  p.world->settings().fullscreen_available = true;
  p.input = std::make_unique<InputMapper>(*p.world);
  // A level chosen on the command line holds for the run.
  if (options_.quality >= 0) p.world->quality().fix_level(options_.quality);
  if (!options_.script.empty()) {
    int code = 0;
    p.script = client::ScriptPlayer::load(options_.script, *p.world, std::cout, error, code);
    if (!p.script) {
      script_exit_ = code;
      return false;
    }
    p.script->set_key_handler(
        [this](Key key, bool down) { act(parts_->input->script_key(key, down)); });
  }
  p.watched_store = std::make_unique<WatchedStore>(*p.store);
  start_application(*p.world, *p.watched_store);
  p.view.prepare_levels(p.world->quality());
  if (options_.bench_frames > 0) p.bench = std::make_unique<bench::BattleLoad>(*p.world);
  if (!options_.autopilot.empty())
    p.pilot = std::make_unique<autopilot::Autopilot>(
        *p.world, options_.autopilot == "soak" ? autopilot::Mode::soak : autopilot::Mode::play,
        seed);
  return true;
}

void DesktopApp::follow_fullscreen_choice() {
  Parts& p = *parts_;
  const bool wanted = p.world->settings().fullscreen;
  if (wanted == p.fullscreen_choice) return;
  p.fullscreen_choice = wanted;
  if (p.window.fullscreen() != wanted) act(FrontAction::toggle_fullscreen);
}

void DesktopApp::handle_events() {
  Parts& p = *parts_;
  p.window.drawable_size(p.width, p.height);
  PointerSpace space{client::LayoutFit::fit(p.width, p.height), p.window.pixel_ratio(), p.width,
                     p.height};
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (p.pilot && person_takes_over(e)) {
      p.pilot->hand_back();
      p.pilot.reset();
      log::info("autopilot: the player has the controls");
    }
    act(p.input->handle(e, space));
  }
  p.input->poll_gamepad();
}

void DesktopApp::act(FrontAction action) {
  Parts& p = *parts_;
  switch (action) {
    case FrontAction::quit:
      p.running = false;
      break;
    case FrontAction::toggle_fullscreen:
      p.window.toggle_fullscreen();
      log::info(p.window.fullscreen() ? "window: fullscreen" : "window: windowed");
      break;
    case FrontAction::screenshot:
      p.screenshot_wanted = true;
      break;
    case FrontAction::none:
      break;
  }
}

void DesktopApp::save_screenshot() {
  Parts& p = *parts_;
  std::string dir = data_directory();
  if (dir.empty()) {
    log::error("screenshot not saved: no data directory");
    return;
  }
  std::string path = screenshot_path(dir);
  std::string error;
  if (save_png(read_window_pixels(p.width, p.height), path, error))
    log::info("screenshot saved: " + path);
  else
    log::error("screenshot not saved: " + error);
}

}  // namespace vx::desktop
