#include "sim/lib/simulator.hpp"

#include <memory>

#include "content/application.hpp"
#include "platform/log.hpp"
#include "platform/utf8_text.hpp"
#include "platform/world.hpp"
#include "sim/lib/event_writer.hpp"
#include "sim/lib/script_runner.hpp"
#include "sim/lib/sim_store.hpp"
#include "state/the_variables.hpp"

namespace vx::sim {

Simulator::Simulator(SimOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

int Simulator::run(const Script& script) {
  // A fresh application: the record as at start-up.
  reset_the_variables();

  // What opening the store says (a file set aside under a name with the
  // time in it) goes to standard error only, so the output stays the same
  // from run to run.
  std::string message;
  log::Sink previous = log::set_sink([](LogLevel, std::string_view) {});
  std::unique_ptr<Store> store = open_sim_store(options_.store_path, &message);
  log::set_sink(std::move(previous));
  if (!message.empty()) err_ << "vantorix-sim: " << printable_text(message) << "\n";
  if (!store) return kExitFailed;

  World world(options_.seed);
  world.desktop_platform = options_.profile == "desktop";
  // Scripts reach every row of the settings panel: fullscreen as on the
  // desktop, vibration as on a phone.
  world.settings().fullscreen_available = world.desktop_platform;
  world.settings().vibration_available = !world.desktop_platform;
  EventWriter events(world, out_);
  events.listen();
  events.emit("start",
              Json::object()
                  .add("seed", Json::integer(static_cast<std::int64_t>(options_.seed)))
                  .add("fps", Json::integer(options_.fps))
                  .add("profile", Json::string(options_.profile))
                  .add("store", Json::string(options_.store_path.empty() ? "memory" : "file")));
  start_application(world, *store);

  ScriptRunner runner(world, script, events, options_.fps);
  const double frame_seconds = 1.0 / options_.fps;
  while (true) {
    runner.before_frame();
    if (runner.finished()) break;
    world.step(frame_seconds);
    runner.after_frame();
    if (runner.finished()) break;
  }
  runner.report_end();
  if (!runner.error().empty()) err_ << "vantorix-sim: " << printable_text(runner.error()) << "\n";
  return runner.exit_code();
}

}  // namespace vx::sim
