// vantorix-sim: the whole game headless, driven by a script; see
// script/script.hpp for the commands and script/json.hpp for the output.
#include <iostream>

#include "platform/utf8_text.hpp"
#include "script/script.hpp"
#include "script/script_file.hpp"
#include "script/script_runner.hpp"
#include "sim/lib/autopilot_run.hpp"
#include "sim/lib/sim_options.hpp"
#include "sim/lib/simulator.hpp"

int main(int argc, char** argv) {
  using namespace vx::sim;
  // Messages repeat arguments and script text: nothing in them may steer
  // the terminal.
  auto say = [](const std::string& message) {
    std::cerr << "vantorix-sim: " << vx::printable_text(message) << "\n";
  };
  SimOptions options;
  std::string error;
  if (!parse_sim_options(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    say(error);
    std::cerr << sim_usage();
    return kExitScriptError;
  }
  if (options.help) {
    std::cout << sim_usage();
    return kExitPassed;
  }
  if (!options.autopilot.empty()) return run_autopilot(options, std::cout, std::cerr);

  std::string text;
  const bool read = options.script == "-" ? read_script_stdin(&text, &error)
                                          : read_script_file(options.script, &text, &error);
  if (!read) {
    say(error);
    return kExitScriptError;
  }
  ScriptError script_error;
  std::optional<Script> script = parse_script(text, &script_error);
  if (!script) {
    say(options.script + ":" + std::to_string(script_error.line) + ": " + script_error.message);
    return kExitScriptError;
  }
  return Simulator(options, std::cout, std::cerr).run(*script);
}
