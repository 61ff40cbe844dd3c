#pragma once
// What every run of the simulator does before its first frame, scripted or
// played by the autopilot: open the store quietly, and announce the run.

#include <memory>
#include <ostream>

#include "platform/store.hpp"
#include "script/event_writer.hpp"
#include "sim/lib/sim_options.hpp"

namespace vx::sim {

// The run's store. What opening it says (a file set aside under a name with
// the time in it) goes to `err` only, so the output stays the same from run
// to run. Null, said on `err`, when the file is another program's database.
std::unique_ptr<Store> open_run_store(const SimOptions& options, std::ostream& err);

// The `start` event: seed, fps, profile, store, and the autopilot's mode
// when it plays.
void emit_start(EventWriter& events, const SimOptions& options);

}  // namespace vx::sim
