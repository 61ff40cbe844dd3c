/*
 * Opens the store for a run with the log muted, and writes the run's opening event from the same
 * options.
 */
#include "sim/lib/run_setup.hpp"

#include "platform/log.hpp"
#include "platform/utf8_text.hpp"
#include "sim/lib/sim_store.hpp"

namespace vx::sim {

std::unique_ptr<Store> open_run_store(const SimOptions& options, std::ostream& err) {
  std::string message;
  // While the store opens, log lines go to a sink that drops them; the old sink returns right
  // after, and the opening's own message is printed in their place.
  log::Sink previous = log::set_sink([](LogLevel, std::string_view) {});
  std::unique_ptr<Store> store = open_sim_store(options.store_path, &message);
  log::set_sink(std::move(previous));
  if (!message.empty()) err << "vantorix-sim: " << printable_text(message) << "\n";
  return store;
}

void emit_start(EventWriter& events, const SimOptions& options) {
  Json start = Json::object()
                   .add("seed", Json::integer(static_cast<std::int64_t>(options.seed)))
                   .add("fps", Json::integer(options.fps))
                   .add("profile", Json::string(options.profile))
                   .add("store", Json::string(options.store_path.empty() ? "memory" : "file"));
  if (!options.autopilot.empty()) start.add("autopilot", Json::string(options.autopilot));
  events.emit("start", std::move(start));
}

}  // namespace vx::sim
