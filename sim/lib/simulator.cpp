/*
 * Drives a script through a complete application, frame by frame, until the runner reports it is
 * finished. The global record is reset before the store and world are set up, and the start event
 * is written before the application starts.
 */
#include "sim/lib/simulator.hpp"

#include <memory>

#include "content/application.hpp"
#include "platform/log.hpp"
#include "platform/utf8_text.hpp"
#include "platform/world.hpp"
#include "script/event_writer.hpp"
#include "script/script_runner.hpp"
#include "sim/lib/run_setup.hpp"
#include "state/the_variables.hpp"

namespace vx::sim {

Simulator::Simulator(SimOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

int Simulator::run(const Script& script) {
  // A fresh application: the record as at start-up.
  reset_the_variables();

  std::unique_ptr<Store> store = open_run_store(options_, err_);
  if (!store) return kExitFailed;

  World world(options_.seed);
  world.desktop_platform = options_.profile == "desktop";
  EventWriter events(world, out_);
  events.listen();
  emit_start(events, options_);
  start_application(world, *store);

  ScriptRunner runner(world, script, events, options_.fps);
  // The step comes from the options, not from a clock: at 60 fps each frame advances 1/60 second.
  const double frame_seconds = 1.0 / options_.fps;
  while (true) {
    runner.before_frame();
    // Tested on both sides of the step, so a script that ends before a frame does not step the
    // world again.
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
