// The simulator's script reader on any text: it must either accept the
// script or name a line of it and say why, never crash or read past the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "script/script.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vx::fuzz::silence_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;

  sim::ScriptError error;
  std::optional<sim::Script> script = sim::parse_script(text, &error);
  if (!script) {
    fuzz::require(error.line >= 1 && error.line <= lines,
                  "a rejected script names one of its lines");
    fuzz::require(!error.message.empty(), "a rejected script says why");
    return 0;
  }
  fuzz::require(script->commands.size() <= static_cast<std::size_t>(lines),
                "at most one command a line");
  int previous = 0;
  for (const sim::Command& c : script->commands) {
    fuzz::require(c.line > previous && c.line <= lines, "commands keep their lines in order");
    previous = c.line;
  }
  return 0;
}
