#pragma once
// The figures of a battle benchmark: the frame rate and where a frame's time
// goes, the worst frame, what the renderer sent, the heap allocations of a
// steady frame (where the program counts them), the resident memory and the
// start-up time. The slowest frames are kept in a record of fixed size, each
// with where its time went and what happened in it, so that a slow frame of
// ours can be told from one the driver made slow.

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

namespace vx::desktop {

// The heap allocations made so far, where a program counts them.
using AllocationCounter = long long (*)();
// Every allocation of the process, and among them those of the OpenGL
// driver and those of the window system's client libraries, which the
// driver asks for the display server's replies.
struct AllocationCounters {
  AllocationCounter all = nullptr, drivers = nullptr, window_system = nullptr;
};

// What happened in a frame, as far as the front end sees it: a bit each.
enum FrameEvent : unsigned {
  kLevelChanged = 1u << 0,
  kDrovakCame = 1u << 1,   // more Drovaks on the field than the frame before
  kObjectsMade = 1u << 2,  // more objects in the scene than before (a spawn, a pool grown)
  kStoreSaved = 1u << 3,
  kFirstDraw = 1u << 4,     // a drawing state used for the first time
  kBuffersMade = 1u << 5,   // render target buffers made
  kBufferGrew = 1u << 6,    // an instance or vertex buffer grew
  kMeshesBuilt = 1u << 7,   // a tessellation built while drawing
  kTextsLaidOut = 1u << 8,  // a text of the UI laid out anew
};
inline constexpr int kFrameEvents = 9;

// One measured frame: its parts and whole length on the wall clock, in
// seconds, and what happened in it.
struct FrameSample {
  int number = 0;  // counted from the first measured frame, 1 up
  double game_time = 0;
  int level = 0;  // the quality level it was drawn at
  double step = 0, collect = 0, draw = 0, swap = 0, whole = 0;
  // The processor time of all the program's threads (the driver's
  // rasterising ones among them) in the frame, and how often the system took
  // a processor away from one of them: a frame that is slow without using
  // more time than a quick one waited for a processor.
  double cpu = 0, cpu_in_system = 0;  // the second the kernel's share of the first
  long preempted = 0;
  long page_faults = 0;
  // What was drawn: meshes, see-through ones among them, triangles.
  int meshes = 0, see_through = 0;
  long long triangles = 0;
  // Heap allocations in the frame, the program's own, the OpenGL driver's
  // and the window system's, where the program counts them (-1 where not);
  // the report fills them in.
  long long own_allocations = -1, driver_allocations = -1, window_system_allocations = -1;
  unsigned events = 0;  // FrameEvent bits
};

class BenchReport {
 public:
  using Clock = std::chrono::steady_clock;

  explicit BenchReport(Clock::time_point launched) : launched_(launched) {}
  void count_allocations_with(AllocationCounters counters) { counters_ = counters; }

  // The first frame is on the screen; `menu` tells whether it is the
  // first frame of the application scene (the main menu).
  void frame_shown(bool menu, double frame_seconds);
  // Measuring of `frames` frames starts with the next frame.
  void start_counting(int frames);
  void add_frame(const FrameSample& frame);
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

  // The slowest frames kept.
  static constexpr int kSlowestKept = 16;

 private:
  void keep_if_slow(const FrameSample& frame);
  void print_slow_frames(std::FILE* out) const;
  static void print_frame(std::FILE* out, const char* what, const FrameSample& f);

  struct Allocations {
    long long all = 0, drivers = 0, window_system = 0;
    // Neither the driver's nor the window system's.
    long long own_since(const Allocations& before) const {
      return (all - before.all) - (drivers - before.drivers) -
             (window_system - before.window_system);
    }
  };
  Allocations allocations() const {
    auto read = [](AllocationCounter counter) { return counter != nullptr ? counter() : 0; };
    return {read(counters_.all), read(counters_.drivers), read(counters_.window_system)};
  }
  bool counts_allocations() const { return counters_.all != nullptr; }

  Clock::time_point launched_;
  AllocationCounters counters_;
  double first_frame_ms_ = -1, menu_frame_ms_ = -1;
  Clock::time_point started_;
  int frames_ = 0;
  double step_ = 0, collect_ = 0, draw_ = 0, swap_ = 0, cpu_ = 0, cpu_in_system_ = 0, worst_ = 0;
  long preempted_ = 0, page_faults_ = 0;
  int level_changes_ = 0;
  int slow_frames_ = 0;  // longer than two refreshes of a 60 Hz display
  int planned_ = 0;
  std::array<FrameSample, kSlowestKept> slowest_{};
  int slowest_kept_ = 0;
  // How often each event happened in every frame, and in the slow ones.
  std::array<int, kFrameEvents> events_{}, slow_events_{};
  int slow_quiet_ = 0;  // slow frames in which none of the events happened
  std::array<FrameSample, kFrameEvents> slowest_with_{};  // the slowest frame with each event
  Allocations allocations_at_start_, allocations_at_half_, allocations_before_;
  long long step_began_ = 0;
  long long step_allocations_ = 0, step_allocations_at_half_ = 0;
};

// The resident memory of this process in MiB, or 0 where it cannot be read.
double resident_mib();

}  // namespace vx::desktop
