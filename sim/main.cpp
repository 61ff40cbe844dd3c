// vantorix-sim: the whole game headless, driven by a script; see
// sim/lib/script.hpp for the commands and sim/lib/json.hpp for the output.
#include <fstream>
#include <iostream>
#include <sstream>

#include "sim/lib/autopilot_run.hpp"
#include "sim/lib/script.hpp"
#include "sim/lib/script_runner.hpp"
#include "sim/lib/sim_options.hpp"
#include "sim/lib/simulator.hpp"

int main(int argc, char** argv) {
  using namespace vx::sim;
  SimOptions options;
  std::string error;
  if (!parse_sim_options(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::cerr << "vantorix-sim: " << error << "\n" << sim_usage();
    return kExitScriptError;
  }
  if (options.help) {
    std::cout << sim_usage();
    return kExitPassed;
  }
  if (!options.autopilot.empty()) return run_autopilot(options, std::cout, std::cerr);

  std::stringstream text;
  if (options.script == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream file(options.script, std::ios::binary);
    if (!file) {
      std::cerr << "vantorix-sim: cannot read the script " << options.script << "\n";
      return kExitScriptError;
    }
    text << file.rdbuf();
  }

  ScriptError script_error;
  std::optional<Script> script = parse_script(text.str(), &script_error);
  if (!script) {
    std::cerr << "vantorix-sim: " << options.script << ":" << script_error.line << ": "
              << script_error.message << "\n";
    return kExitScriptError;
  }
  return Simulator(options, std::cout, std::cerr).run(*script);
}
