#pragma once
// The command line of the simulator:
//   vantorix-sim [--store FILE] [--seed N] [--fps N] [--desktop|--phone] [SCRIPT | -]
//   vantorix-sim --autopilot [soak] [--minutes N] [--store FILE] [--seed N] ...

#include <cstdint>
#include <string>
#include <vector>

namespace vx::sim {

struct SimOptions {
  std::string store_path;  // empty: a store in memory
  std::uint64_t seed = 1;
  int fps = 60;
  // The platform the run stands for; platform-dependent behaviour follows it.
  std::string profile = "desktop";
  std::string script = "-";  // "-": standard input
  bool help = false;
  // "play" or "soak": the autopilot plays instead of a script.
  std::string autopilot;
  // Game minutes the autopilot may take: a soak runs that long, a battle
  // that has not ended by then counts as lost.
  double minutes = 0;
};

// Reads the arguments after the program name; false, with the reason, for
// an unknown option, a missing or bad value, or a second script.
bool parse_sim_options(const std::vector<std::string>& args, SimOptions* options,
                       std::string* error);

const char* sim_usage();

}  // namespace vx::sim
