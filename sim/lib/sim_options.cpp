/*
 * Turns the argument list into options in one pass from left to right, writing each value straight
 * into the caller's struct and stopping at the first bad argument. Rules that tie two options
 * together are checked after the pass, so the order of the arguments does not matter to them.
 * After a false return the struct may be partly filled.
 */
#include "sim/lib/sim_options.hpp"

#include <charconv>
#include <cstdint>

#include "script/script_text.hpp"

namespace vx::sim {

const char* sim_usage() {
  return "usage: vantorix-sim [--store FILE] [--seed N] [--fps N] [--desktop|--phone] "
         "[SCRIPT | -]\n"
         "       vantorix-sim --autopilot [soak] [--minutes N] [--store FILE] [--seed N] ...\n";
}

bool parse_sim_options(const std::vector<std::string>& args, SimOptions* options,
                       std::string* error) {
  // Kept apart from `script`, whose default "-" looks the same as a "-" given by hand.
  bool have_script = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves `i` onto the value so the loop does not read it again. Whatever comes next is taken,
    // dash or not: `--store --seed` names a file "--seed".
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = arg + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options->help = true;
    } else if (arg == "--store") {
      if (!value(&options->store_path)) return false;
      if (options->store_path.empty()) {
        *error = "--store needs a file name";
        return false;
      }
    } else if (arg == "--seed") {
      if (!value(&text)) return false;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options->seed);
      // Parsing stops at the first non-digit, so "12x" reads 12 but leaves `end` short and is
      // refused. The upper bound keeps the seed positive when the start event casts it to a signed
      // 64-bit integer.
      if (ec != std::errc{} || end != text.data() + text.size() || text.empty() ||
          options->seed > static_cast<std::uint64_t>(INT64_MAX)) {
        *error = "--seed takes a whole number from 0 to 2^63-1, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--fps") {
      if (!value(&text)) return false;
      if (!parse_int(text, &options->fps) || options->fps < 1 || options->fps > 1000) {
        *error = "--fps takes a whole number from 1 to 1000, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--autopilot") {
      options->autopilot = "play";
      // The mode word is optional: in `--autopilot --seed 3` the next argument is no mode, so it
      // stays for the loop.
      if (i + 1 < args.size() && (args[i + 1] == "play" || args[i + 1] == "soak"))
        options->autopilot = args[++i];
    } else if (arg == "--minutes") {
      if (!value(&text)) return false;
      int minutes = 0;
      if (!parse_int(text, &minutes) || minutes < 1 || minutes > 100000) {
        *error = "--minutes takes a whole number from 1 to 100000, not \"" + text + "\"";
        return false;
      }
      options->minutes = minutes;
    } else if (arg == "--desktop" || arg == "--phone") {
      options->profile = arg.substr(2);
    } else if (arg.size() > 1 && arg[0] == '-') {
      *error = "unknown option " + arg;
      return false;
    } else {
      if (have_script) {
        *error = "only one script may be given";
        return false;
      }
      options->script = arg;
      have_script = true;
    }
  }
  if (!options->autopilot.empty() && have_script) {
    *error = "the autopilot plays without a script";
    return false;
  }
  // The lowest value accepted is 1, so 0 means the option was not given.
  if (options->minutes > 0 && options->autopilot.empty()) {
    *error = "--minutes is for the autopilot";
    return false;
  }
  return true;
}

}  // namespace vx::sim
