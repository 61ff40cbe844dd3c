#pragma once
// The figures of a battle benchmark: the frame rate and where a frame's time
// goes, the worst frame, what the renderer sent, the heap allocations of a
// steady frame (where the program counts them), the resident memory and the
// start-up time.

#include <chrono>
#include <cstdio>
#include <string>

namespace vx::desktop {

// The heap allocations made so far, where a program counts them.
using AllocationCounter = long long (*)();

class BenchReport {
 public:
  using Clock = std::chrono::steady_clock;

  explicit BenchReport(Clock::time_point launched) : launched_(launched) {}
  // `all` counts every allocation, `drivers` those of the OpenGL driver
  // among them.
  void count_allocations_with(AllocationCounter all, AllocationCounter drivers) {
    counter_ = all;
    drivers_ = drivers;
  }

  // The first frame is on the screen; `menu` tells whether it is the
  // first frame of the application scene (the main menu).
  void frame_shown(bool menu, double frame_seconds);
  // Measuring of `frames` frames starts with the next frame.
  void start_counting(int frames);
  // A measured frame: its parts, its whole length on the wall clock, and
  // whether it was the first at a new quality level.
  void add_frame(double step, double collect, double draw, double whole, bool level_changed);
  // Around the game's part of a measured frame (the load's Drovaks entering
  // and the world's step), so that its allocations are told apart from
  // those of the window system, the audio back end and the drawing.
  void game_step_begins();
  void game_step_ends();

  struct Scene {
    int width = 0, height = 0;  // of the window
    int target_width = 0, target_height = 0, samples = 0;
    int level = 0;
    std::string renderer;
    int drovaks = 0;
    std::size_t meshes = 0;
    long long triangles = 0;
    int draw_calls = 0;
  };
  void print(std::FILE* out, const Scene& scene) const;

 private:
  struct Allocations {
    long long all = 0, drivers = 0;
  };
  Allocations allocations() const {
    return {counter_ != nullptr ? counter_() : 0, drivers_ != nullptr ? drivers_() : 0};
  }

  Clock::time_point launched_;
  AllocationCounter counter_ = nullptr, drivers_ = nullptr;
  double first_frame_ms_ = -1, menu_frame_ms_ = -1;
  Clock::time_point started_;
  int frames_ = 0;
  double step_ = 0, collect_ = 0, draw_ = 0, worst_ = 0;
  int level_changes_ = 0;
  int slow_frames_ = 0;      // longer than two refreshes of a 60 Hz display
  double worst_change_ = 0;  // the longest frame that changed level
  int planned_ = 0;
  Allocations allocations_at_start_, allocations_at_half_;
  long long step_began_ = 0;
  long long step_allocations_ = 0, step_allocations_at_half_ = 0;
};

// The resident memory of this process in MiB, or 0 where it cannot be read.
double resident_mib();

}  // namespace vx::desktop
