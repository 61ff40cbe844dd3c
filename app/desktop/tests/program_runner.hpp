#pragma once
// Starts the real `vantorix` program with an environment and arguments, and
// collects its output and exit code.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace vx::desktop::testing {

struct ProgramResult {
  int exit_code = -1;
  std::string output;  // standard output and error together
};

// `env` is put in front of the command as `env ENV...`, e.g. "-u DISPLAY X=1".
inline ProgramResult run_program(const std::string& env, const std::string& args) {
  std::string cmd = "env " + env + " '" + std::string(VX_GAME_BINARY) + "' " + args + " 2>&1";
  ProgramResult r;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
  int status = ::pclose(pipe);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The environment of a run without a display, on the offscreen driver and
// without sound, so that nothing outside the test is touched. Under the
// address sanitizer the program's own leak check is off: Mesa's EGL keeps a
// few allocations past its unloading; the game's own objects are checked by
// the tests that draw in this process.
inline std::string offscreen_env(const std::string& data_home) {
  return "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
         "LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME='" +
         data_home + "'";
}

}  // namespace vx::desktop::testing
