#pragma once
// The playable game: the window, the world running the application, and
// each frame input, step, sound and drawing. Options choose a fixed frame
// time with a script, a number of frames and a last screenshot for tests,
// and a battle benchmark.

#include <memory>
#include <string>

#include "app/desktop/bench_report.hpp"
#include "app/desktop/input_mapper.hpp"
#include "app/desktop/options.hpp"

namespace vx::desktop {

class DesktopApp {
 public:
  explicit DesktopApp(Options options);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // A benchmark then reports the heap allocations of its frames, the
  // program's own told from the driver's and the window system's.
  void count_allocations_with(AllocationCounters counters);

  // Runs until the window closes (or the frames, script or benchmark end);
  // the process's exit code: 0, or 1 with the reason printed.
  int run();

 private:
  struct Parts;
  bool start(std::string& error);
  // Hands the frame's events to the game.
  void handle_events();
  // Follows the player's fullscreen choice when it changes.
  void follow_fullscreen_choice();
  // What a front-end key asks of the window, from the keyboard or a script.
  void act(FrontAction action);
  void save_screenshot();

  Options options_;
  int script_exit_ = 0;  // the exit code of a script that cannot be played
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<BenchReport> report_;
};

}  // namespace vx::desktop
