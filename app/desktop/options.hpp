#pragma once
// The command line of `vantorix`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::desktop {

// The window's sides in pixels. Beyond 8192 a side a frame's buffers take
// gigabytes and seconds to draw; the OpenGL in use may allow less still.
constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 8192;

struct Options {
  std::string store;  // empty: the player's data directory
  std::uint64_t seed = 0;
  bool seed_given = false;
  int width = 1280, height = 720;
  bool fullscreen = false;
  std::string script;      // a script of the simulator's language to play
  int frames = 0;          // 0: run until the window closes
  std::string screenshot;  // saved from the last frame when `frames` is given
  struct Shot {
    int frame = 0;
    std::string path;
  };
  // A run that ends before a shot's frame (a script, a closed window) saves
  // it from its last frame and says so.
  std::vector<Shot> shots;  // saved after the frame of that number
  int bench_frames = 0;     // a battle benchmark of this many frames
  int quality = -1;         // -1: the engine's default level
  std::string autopilot;    // "play" or "soak": the autopilot plays until a key or touch
  bool version = false;
  bool help = false;
  // Frames step by exactly 1/60 s (scripts, tests, benchmarks).
  bool fixed_step() const { return !script.empty() || frames > 0 || bench_frames > 0; }
};

// The parsed options, or nothing with `error` set.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace vx::desktop
