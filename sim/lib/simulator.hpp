#pragma once
// The whole application run headless: a seeded world started as the game
// starts, a store, and a script played frame by frame at a fixed frame
// time. Same options and script, same output bytes.

#include <ostream>

#include "script/script.hpp"
#include "sim/lib/sim_options.hpp"

namespace vx::sim {

class Simulator {
 public:
  // Events go to `out`, one JSON object a line; what concerns the person
  // running it (a store file set aside, a script error) to `err`.
  Simulator(SimOptions options, std::ostream& out, std::ostream& err);

  // Plays the script to its end and returns the exit code.
  int run(const Script& script);

 private:
  SimOptions options_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace vx::sim
