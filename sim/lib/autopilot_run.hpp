#pragma once
// The simulator with the autopilot at the controls instead of a script: the
// application starts as the game starts and the autopilot plays it through
// the player's input. "play" plays one battle to its end; "soak" plays and
// disturbs the game for as many game minutes as asked, and reports the
// program's resident memory on standard error as it goes.
//
// Besides the usual events it writes, at the end, one "autopilot" event:
// battles ended and won, the game time of the first win, the kill count and
// the squad members that fell, so that scripts can sum up many seeds.

#include <ostream>

#include "sim/lib/sim_options.hpp"

namespace vx::sim {

// Game minutes a battle may take before the run gives up on it.
inline constexpr int kDefaultBattleMinutes = 40;
inline constexpr int kDefaultSoakMinutes = 5;

// Exit code: 0 for a battle won (play) or a soak that ran its time, 1 for a
// battle lost or not ended in time.
int run_autopilot(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vx::sim
