/*
 * Gathers the timings and allocation counts of a benchmark run and prints them at its end.
 * start_counting sets the marks that later differences are taken from, the two game step calls
 * bracket the game's part of a frame, and add_frame then adds the sample to the running sums, the
 * event tallies and the fixed records of slow frames. Printing only reads this state and turns
 * seconds into milliseconds. Allocation figures appear only where a counter for all allocations
 * was given.
 */
#include "app/desktop/bench_report.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace vx::desktop {

double resident_mib() {
  // The second field of statm: resident pages.
  std::ifstream statm("/proc/self/statm");
  // The first field is read only to get past it to the second.
  long long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  // The kernel counts in pages: 25600 pages of 4096 bytes are 100 MiB.
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// May be called for every frame: a figure below zero means not yet taken, so each one is written
// once. The first counts from the launch, the menu's is the length of that single frame.
void BenchReport::frame_shown(bool menu, double frame_seconds) {
  using Ms = std::chrono::duration<double, std::milli>;
  if (first_frame_ms_ < 0) first_frame_ms_ = Ms(Clock::now() - launched_).count();
  if (menu && menu_frame_ms_ < 0) menu_frame_ms_ = 1000 * frame_seconds;
}

void BenchReport::start_counting(int frames) {
  planned_ = frames;
  started_ = Clock::now();
  // The half-way mark starts out equal to the start. With one planned frame the half is 0, which
  // the frame count never equals after its increment, so the late figures then cover that one
  // frame.
  allocations_at_start_ = allocations_at_half_ = allocations_before_ = allocations();
  step_allocations_ = step_allocations_at_half_ = 0;
}

// Only notes the counter, so it can run in frames that are not measured; the front end calls it
// before it knows whether counting starts within this step.
void BenchReport::game_step_begins() { step_began_ = allocations().all; }

void BenchReport::game_step_ends() { step_allocations_ += allocations().all - step_began_; }

// Works on a copy of the sample, because the allocation fields are filled in here before the frame
// goes into any record.
void BenchReport::add_frame(const FrameSample& sample) {
  FrameSample f = sample;
  if (counts_allocations()) {
    // The difference runs from the previous add_frame, or from start_counting for the first frame,
    // so it takes in everything between the two calls. Without counters the fields keep their -1.
    const Allocations now = allocations();
    f.driver_allocations = now.drivers - allocations_before_.drivers;
    f.window_system_allocations = now.window_system - allocations_before_.window_system;
    f.own_allocations = now.own_since(allocations_before_);
    allocations_before_ = now;
  }
  ++frames_;
  if ((f.events & kLevelChanged) != 0) ++level_changes_;
  step_ += f.step;
  collect_ += f.collect;
  draw_ += f.draw;
  swap_ += f.swap;
  cpu_ += f.cpu;
  cpu_in_system_ += f.cpu_in_system;
  preempted_ += f.preempted;
  page_faults_ += f.page_faults;
  worst_ = std::max(worst_, f.whole);
  // Two refreshes at 60 Hz are about 33.3 ms: a frame of 34 ms is slow, one of 33 ms is not.
  const bool slow = f.whole > 2.0 / 60;
  if (slow) ++slow_frames_;
  for (int e = 0; e < kFrameEvents; ++e)
    if ((f.events & (1u << e)) != 0) {
      // The bit's position is the index: kFirstDraw is 1 << 4 and counts in slot 4. A frame with
      // several events counts under each of them, so the tallies can add up to more than the
      // number of frames.
      const auto i = static_cast<std::size_t>(e);
      ++events_[i];
      if (slow) ++slow_events_[i];
      if (f.whole > slowest_with_[i].whole) slowest_with_[i] = f;
    }
  if (slow && f.events == 0) ++slow_quiet_;
  keep_if_slow(f);
  // The second half shows the steady frame, once every pool has grown.
  if (frames_ == planned_ / 2) {
    // With 600 frames planned this is taken as frame 300 is added, so the late figures cover
    // frames 301 to 600.
    allocations_at_half_ = allocations();
    step_allocations_at_half_ = step_allocations_;
  }
}

// Gets every measured frame, slow or not. The first kSlowestKept fill the record in order; after
// that a frame gets in only by being longer than the shortest one kept, whose place it takes. The
// record is therefore unsorted, and in a quick run it holds frames under the slow limit too.
void BenchReport::keep_if_slow(const FrameSample& f) {
  if (slowest_kept_ < kSlowestKept) {
    slowest_[static_cast<std::size_t>(slowest_kept_++)] = f;
    return;
  }
  auto by_length = [](const FrameSample& a, const FrameSample& b) { return a.whole < b.whole; };
  // The whole array may be searched here, since every slot is filled by now.
  FrameSample& shortest = *std::min_element(slowest_.begin(), slowest_.end(), by_length);
  if (f.whole > shortest.whole) shortest = f;
}

namespace {

// Indexed by bit position, so the order must follow the FrameEvent values; a new event needs its
// name here and a higher kFrameEvents.
constexpr const char* kEventNames[kFrameEvents] = {
    "level change", "Drovak came",     "objects made", "store saved",   "first draw",
    "buffers made", "GPU buffer grew", "meshes built", "texts laid out"};

// The separator is empty until a name has been printed: bits 0 and 3 give "level change, store
// saved".
void print_events(std::FILE* out, unsigned events) {
  const char* separator = "";
  for (int e = 0; e < kFrameEvents; ++e)
    if ((events & (1u << e)) != 0) {
      std::fprintf(out, "%s%s", separator, kEventNames[e]);
      separator = ", ";
    }
  if (events == 0) std::fprintf(out, "none of ours");
}

}  // namespace

void BenchReport::print_slow_frames(std::FILE* out) const {
  // At least 1, so a run without a measured frame does not divide by zero.
  const double frames = std::max(1, frames_);
  std::fprintf(out,
               "bench: what happened in the %d frames over 33 ms (in all %d frames):", slow_frames_,
               frames_);
  for (int e = 0; e < kFrameEvents; ++e) {
    const auto i = static_cast<std::size_t>(e);
    std::fprintf(out, "%s %s %d (%d)", e == 0 ? "" : ",", kEventNames[e], slow_events_[i],
                 events_[i]);
  }
  std::fprintf(out, ", none of these %d\n", slow_quiet_);
  std::fprintf(out,
               "bench: an average frame %.2f ms step, %.2f ms walk, %.2f ms draw, %.2f ms swap; "
               "%.1f ms processor time (%.1f in the kernel), %.2f times preempted, %.1f page "
               "faults\n",
               1000 * step_ / frames, 1000 * collect_ / frames, 1000 * draw_ / frames,
               1000 * swap_ / frames, 1000 * cpu_ / frames, 1000 * cpu_in_system_ / frames,
               static_cast<double>(preempted_) / frames,
               static_cast<double>(page_faults_) / frames);
  for (int e = 0; e < kFrameEvents; ++e) {
    const auto i = static_cast<std::size_t>(e);
    // An event that never happened has only an empty sample in its slot.
    if (events_[i] == 0) continue;
    const std::string what = std::string("slowest with ") + kEventNames[e] + ":";
    print_frame(out, what.c_str(), slowest_with_[i]);
  }
  // Sorted in a copy, as this method is const and the record itself has no order.
  std::array<FrameSample, kSlowestKept> slowest = slowest_;
  // Slots beyond slowest_kept_ were never filled and must stay out of the sort and the printout.
  const auto end = slowest.begin() + slowest_kept_;
  std::sort(slowest.begin(), end,
            [](const FrameSample& a, const FrameSample& b) { return a.whole > b.whole; });
  for (auto f = slowest.begin(); f != end; ++f) print_frame(out, "slow frame", *f);
}

// Prints one frame as a single line, ended here after the events. The sample's times are in
// seconds, hence the factor 1000.
void BenchReport::print_frame(std::FILE* out, const char* what, const FrameSample& f) {
  std::fprintf(out,
               "bench: %s %d at %.2f s game time, level %d: %.1f ms = %.2f step + %.2f walk + "
               "%.2f draw + %.2f swap; %.1f ms processor time (%.1f in the kernel), %ld times "
               "preempted, %ld page faults; %d meshes (%d see-through), %lld triangles; ",
               what, f.number, f.game_time, f.level, 1000 * f.whole, 1000 * f.step,
               1000 * f.collect, 1000 * f.draw, 1000 * f.swap, 1000 * f.cpu, 1000 * f.cpu_in_system,
               f.preempted, f.page_faults, f.meshes, f.see_through, f.triangles);
  // A negative count means allocations were not counted, and the part is left out.
  if (f.own_allocations >= 0)
    std::fprintf(out, "%lld allocations, %lld the driver's and %lld the window system's besides; ",
                 f.own_allocations, f.driver_allocations, f.window_system_allocations);
  print_events(out, f.events);
  std::fprintf(out, "\n");
}

void BenchReport::print(std::FILE* out, const Scene& s) const {
  // Wall time since start_counting, so the frame rate also pays for work between the timed parts
  // of the frames.
  const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
  const double frames = std::max(1, frames_);
  std::fprintf(out,
               "bench: %d frames in %.2f s = %.1f fps at %dx%d, quality level %d, %s\n"
               "bench: per frame %.2f ms game step, %.2f ms scene walk, %.2f ms drawing; "
               "%d Drovaks on the field at the end, %zu meshes drawn\n",
               frames_, seconds, frames / seconds, s.width, s.height, s.level, s.renderer.c_str(),
               1000 * step_ / frames, 1000 * collect_ / frames, 1000 * (draw_ + swap_) / frames,
               s.drovaks, s.meshes);
  // Slot 0 belongs to kLevelChanged; without a level change its length prints as 0.
  std::fprintf(out,
               "bench: worst frame %.1f ms, %d over 33 ms, worst of %d level changes %.1f ms; %lld "
               "triangles in %d draw calls into %dx%d with %d samples; %.1f MiB resident\n",
               1000 * worst_, slow_frames_, level_changes_, 1000 * slowest_with_[0].whole,
               s.triangles, s.draw_calls, s.target_width, s.target_height, s.samples,
               resident_mib());
  print_slow_frames(out);
  std::fprintf(out, "bench: start-up %.0f ms to the first frame, the menu's first frame %.0f ms\n",
               first_frame_ms_, menu_frame_ms_);
  if (counts_allocations()) {
    // The game's own and, apart, the OpenGL driver's (a software rasteriser
    // allocates in every draw call) and the window system's.
    const Allocations now = allocations();
    // The frames after the half-way mark: 600 planned and 600 measured leave 300.
    const double late_frames = std::max(1, frames_ - planned_ / 2);
    // These helpers measure from a given mark up to the same reading, so the whole-run and late
    // figures end at one point. The driver's and window system's allocations are part of the total
    // and are taken off for the program's own: 120 in all, 90 and 10 of them theirs, leave 20.
    auto own = [&](const Allocations& since) { return static_cast<double>(now.own_since(since)); };
    auto drivers = [&](const Allocations& since) {
      return static_cast<double>(now.drivers - since.drivers);
    };
    auto window_system = [&](const Allocations& since) {
      return static_cast<double>(now.window_system - since.window_system);
    };
    std::fprintf(
        out,
        "bench: %.2f allocations a frame over all %d frames, %.2f over the last %d; "
        "the OpenGL driver's besides: %.2f and %.2f a frame; the window system's "
        "client libraries': %.2f and %.2f a frame\n",
        own(allocations_at_start_) / frames, frames_, own(allocations_at_half_) / late_frames,
        frames_ - planned_ / 2, drivers(allocations_at_start_) / frames,
        drivers(allocations_at_half_) / late_frames, window_system(allocations_at_start_) / frames,
        window_system(allocations_at_half_) / late_frames);
    // The late figure takes off what the game steps had allocated by the half-way mark.
    std::fprintf(out,
                 "bench: of the program's own, %.2f and %.2f a frame in the game step (the "
                 "load's Drovaks entering included)\n",
                 static_cast<double>(step_allocations_) / frames,
                 static_cast<double>(step_allocations_ - step_allocations_at_half_) / late_frames);
  }
}

}  // namespace vx::desktop
