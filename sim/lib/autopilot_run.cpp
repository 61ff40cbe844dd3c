/*
 * Plays the application with an autopilot at the controls and reports the outcome as events on
 * out. The pilot acts before each step of a fixed length, until the frame limit is reached or,
 * outside a soak, until a battle has ended. TheVariables is shared by the whole run: it is reset
 * first, watched for status changes during frames and read again for the final counts. A soak
 * passes by reaching the limit and writes its memory use to err; otherwise the exit code depends
 * on a battle won.
 */
#include "sim/lib/autopilot_run.hpp"

#include <unistd.h>

#include <fstream>
#include <memory>

#include "autopilot/autopilot.hpp"
#include "content/application.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "script/event_writer.hpp"
#include "script/script_runner.hpp"
#include "sim/lib/run_setup.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx::sim {
namespace {

// Resident memory of this program in kB, 0 where the system does not say.
long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  // statm counts in pages, the second number being the resident ones; with pages of 4096 bytes,
  // 500 pages make 500 * 4 = 2000 kB.
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int troopers_fallen() {
  int fallen = 0;
  // A status of 0 is counted as a fallen trooper.
  for (int s : TheVariables::squadstatus) fallen += s == 0 ? 1 : 0;
  return fallen;
}

}  // namespace

int run_autopilot(const SimOptions& options, std::ostream& out, std::ostream& err) {
  reset_the_variables();
  std::unique_ptr<Store> store = open_run_store(options, err);
  // Without a store the run fails before any event is written.
  if (!store) return kExitFailed;

  const bool soak = options.autopilot == "soak";
  World world(options.seed);
  world.desktop_platform = options.profile == "desktop";
  EventWriter events(world, out);
  events.listen();
  emit_start(events, options);
  start_application(world, *store);

  // The status is watched after every part of a frame, as for a script.
  std::string last_status = TheVariables::status;
  int lowest_life = TheVariables::life;
  // -1 means no win yet and is reported as null; the hook keeps the time of the first win, as a
  // soak may go on after it.
  double won_at = -1;
  world.on_frame_part = [&] {
    if (TheVariables::status == last_status) return;
    last_status = TheVariables::status;
    if (last_status == battle_status::kGameOverWon && won_at < 0) won_at = world.time().time;
    events.emit("status", Json::object().add("value", Json::string(last_status)));
  };

  // A limit of 0 or less picks the default of the mode.
  const double minutes =
      options.minutes > 0 ? options.minutes : (soak ? kDefaultSoakMinutes : kDefaultBattleMinutes);
  const auto frame_limit = static_cast<std::uint64_t>(minutes * 60 * options.fps);
  // Memory is reported after the first game minute (the pools have grown
  // to what a battle needs) and every five game minutes after.
  const auto minute_frames = static_cast<std::uint64_t>(60 * options.fps);
  const double frame_seconds = 1.0 / options.fps;
  autopilot::Autopilot pilot(world, soak ? autopilot::Mode::soak : autopilot::Mode::play,
                             options.seed);
  if (soak) err << "vantorix-sim: soak: resident memory at the start " << resident_kb() << " kB\n";
  while (world.time().frame < frame_limit) {
    pilot.before_frame();
    world.step(frame_seconds);
    const std::uint64_t f = world.time().frame;
    // At 60 frames a second a minute is 3600 frames, so the reports come at 3600, 18000, 36000 and
    // so on.
    if (soak && f % minute_frames == 0 && (f == minute_frames || f % (5 * minute_frames) == 0))
      err << "vantorix-sim: soak: resident memory after " << f / minute_frames << " min "
          << resident_kb() << " kB\n";
    // Life outside of play does not count towards the lowest.
    if (TheVariables::status == battle_status::kPlaying && TheVariables::life < lowest_life)
      lowest_life = TheVariables::life;
    if (!soak && pilot.battles_ended() > 0) break;
  }
  // The hook refers to local variables, which are destroyed before world is, so it is taken off
  // first.
  world.on_frame_part = nullptr;
  if (soak) err << "vantorix-sim: soak: resident memory at the end " << resident_kb() << " kB\n";

  const bool passed = soak || pilot.battles_won() > 0;
  Json taps = Json::object();
  for (const auto& [control, count] : pilot.taps()) taps.add(control, Json::integer(count));
  const int exit_code = passed ? kExitPassed : kExitFailed;
  events.emit("autopilot", Json::object()
                               .add("mode", Json::string(options.autopilot))
                               .add("battles", Json::integer(pilot.battles_ended()))
                               .add("won", Json::integer(pilot.battles_won()))
                               .add("won_at", won_at < 0 ? Json::null() : Json::seconds(won_at))
                               .add("game_time", Json::seconds(world.time().time))
                               .add("kills", Json::integer(TheVariables::marinekilled))
                               .add("troopers_lost", Json::integer(troopers_fallen()))
                               .add("lowest_life", Json::integer(lowest_life))
                               .add("disturbances", Json::integer(pilot.disturbances()))
                               .add("taps", taps));
  events.emit("end",
              Json::object()
                  .add("frames", Json::integer(static_cast<std::int64_t>(world.time().frame)))
                  .add("status", Json::string(TheVariables::status))
                  .add("kills", Json::integer(TheVariables::marinekilled))
                  .add("exit", Json::integer(exit_code)));
  return exit_code;
}

}  // namespace vx::sim
