#include "app/desktop/bench_report.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace vx::desktop {

double resident_mib() {
  // The second field of statm: resident pages.
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

void BenchReport::frame_shown(bool menu, double frame_seconds) {
  using Ms = std::chrono::duration<double, std::milli>;
  if (first_frame_ms_ < 0) first_frame_ms_ = Ms(Clock::now() - launched_).count();
  if (menu && menu_frame_ms_ < 0) menu_frame_ms_ = 1000 * frame_seconds;
}

void BenchReport::start_counting(int frames) {
  planned_ = frames;
  started_ = Clock::now();
  allocations_at_start_ = allocations_at_half_ = allocations();
  step_allocations_ = step_allocations_at_half_ = 0;
}

void BenchReport::game_step_begins() { step_began_ = allocations().all; }

void BenchReport::game_step_ends() { step_allocations_ += allocations().all - step_began_; }

void BenchReport::add_frame(double step, double collect, double draw, double whole,
                            bool level_changed) {
  ++frames_;
  if (level_changed) {
    ++level_changes_;
    worst_change_ = std::max(worst_change_, whole);
  }
  step_ += step;
  collect_ += collect;
  draw_ += draw;
  worst_ = std::max(worst_, whole);
  if (whole > 2.0 / 60) ++slow_frames_;
  // The second half shows the steady frame, once every pool has grown.
  if (frames_ == planned_ / 2) {
    allocations_at_half_ = allocations();
    step_allocations_at_half_ = step_allocations_;
  }
}

void BenchReport::print(std::FILE* out, const Scene& s) const {
  const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
  const double frames = std::max(1, frames_);
  std::fprintf(out,
               "bench: %d frames in %.2f s = %.1f fps at %dx%d, quality level %d, %s\n"
               "bench: per frame %.2f ms game step, %.2f ms scene walk, %.2f ms drawing; "
               "%d Drovaks on the field at the end, %zu meshes drawn\n",
               frames_, seconds, frames / seconds, s.width, s.height, s.level, s.renderer.c_str(),
               1000 * step_ / frames, 1000 * collect_ / frames, 1000 * draw_ / frames, s.drovaks,
               s.meshes);
  std::fprintf(out,
               "bench: worst frame %.1f ms, %d over 33 ms, worst of %d level changes %.1f ms; %lld "
               "triangles in %d draw calls into %dx%d with %d samples; %.1f MiB resident\n",
               1000 * worst_, slow_frames_, level_changes_, 1000 * worst_change_, s.triangles,
               s.draw_calls, s.target_width, s.target_height, s.samples, resident_mib());
  std::fprintf(out, "bench: start-up %.0f ms to the first frame, the menu's first frame %.0f ms\n",
               first_frame_ms_, menu_frame_ms_);
  if (counter_ != nullptr) {
    // The game's own and, apart, the OpenGL driver's: a software rasteriser
    // allocates in every draw call.
    const Allocations now = allocations();
    const double late_frames = std::max(1, frames_ - planned_ / 2);
    auto own = [&](const Allocations& since) {
      return static_cast<double>((now.all - since.all) - (now.drivers - since.drivers));
    };
    auto drivers = [&](const Allocations& since) {
      return static_cast<double>(now.drivers - since.drivers);
    };
    std::fprintf(out,
                 "bench: %.2f allocations a frame over all %d frames, %.2f over the last %d; "
                 "the OpenGL driver's besides: %.2f and %.2f a frame\n",
                 own(allocations_at_start_) / frames, frames_,
                 own(allocations_at_half_) / late_frames, frames_ - planned_ / 2,
                 drivers(allocations_at_start_) / frames,
                 drivers(allocations_at_half_) / late_frames);
    std::fprintf(out,
                 "bench: of the program's own, %.2f and %.2f a frame in the game step (the "
                 "load's Drovaks entering included)\n",
                 static_cast<double>(step_allocations_) / frames,
                 static_cast<double>(step_allocations_ - step_allocations_at_half_) / late_frames);
  }
}

}  // namespace vx::desktop
