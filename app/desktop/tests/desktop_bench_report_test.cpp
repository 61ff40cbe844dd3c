// The benchmark's record of slow frames keeps the slowest ones whatever
// order they come in, tells what happened in them, and the watched store
// counts the saves that reach the disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/desktop/bench_report.hpp"
#include "app/desktop/watched_store.hpp"
#include "platform/memory_store.hpp"

namespace vx::desktop {
namespace {

std::string printed(const BenchReport& report) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  report.print(out, {});
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

FrameSample frame(int number, double ms, unsigned events = 0) {
  FrameSample f;
  f.number = number;
  f.whole = ms / 1000;
  f.draw = f.whole / 2;
  f.swap = f.whole / 2;
  f.events = events;
  return f;
}

TEST(DesktopBenchReport, TheSlowestFramesAreKeptWithWhatHappenedInThem) {
  BenchReport report(BenchReport::Clock::now());
  constexpr int kFrames = 200;
  report.start_counting(kFrames);
  // Quick frames with a slow one every 10th, the slowest late; one slow
  // frame changed level, one quick one saved.
  for (int n = 1; n <= kFrames; ++n) {
    const double ms = n % 10 == 0 ? 34.0 + n / 10.0 : 16.0;
    unsigned events = 0;
    if (n == 50) events = kLevelChanged | kBuffersMade;
    if (n == 51) events = kStoreSaved;
    report.add_frame(frame(n, ms, events));
  }
  const std::string text = printed(report);
  EXPECT_NE(text.find("worst frame 54.0 ms, 20 over 33 ms, worst of 1 level changes 39.0 ms"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("in the 20 frames over 33 ms (in all 200 frames): level change 1 (1)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("store saved 0 (1)"), std::string::npos) << text;
  EXPECT_NE(text.find("none of these 19"), std::string::npos) << text;
  // The slowest first; of the 20 slow frames the 16 slowest, down to frame 50.
  const auto slowest = text.find("slow frame 200 ");
  const auto next = text.find("slow frame 190 ");
  ASSERT_NE(slowest, std::string::npos) << text;
  EXPECT_LT(slowest, next);
  EXPECT_NE(text.find("slow frame 50 at 0.00 s game time, level 0: 39.0 ms = 0.00 step + 0.00 "
                      "walk + 19.50 draw + 19.50 swap"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("level change, buffers made"), std::string::npos) << text;
  EXPECT_EQ(text.find("slow frame 40 "), std::string::npos) << "not among the 16 slowest";
  EXPECT_NE(text.find("slowest with store saved: 51 "), std::string::npos) << text;
}

// Counters the test moves by hand: every allocation, the driver's among
// them and the window system's.
long long g_all = 0, g_drivers = 0, g_window_system = 0;
long long all_counted() { return g_all; }
long long drivers_counted() { return g_drivers; }
long long window_system_counted() { return g_window_system; }

TEST(DesktopBenchReport, TheProgramsOwnAllocationsAreThoseNeitherTheDriverNorTheWindowSystemMade) {
  g_all = g_drivers = g_window_system = 1000;  // before counting starts: not reported
  BenchReport report(BenchReport::Clock::now());
  report.count_allocations_with({&all_counted, &drivers_counted, &window_system_counted});
  constexpr int kFrames = 4;
  report.start_counting(kFrames);
  // Each frame: 10 the driver's, 3 the window system's, 1 the program's;
  // the last frame slow, so that its own line shows the split.
  for (int n = 1; n <= kFrames; ++n) {
    g_drivers += 10;
    g_window_system += 3;
    g_all += 10 + 3 + 1;
    report.add_frame(frame(n, n == kFrames ? 40.0 : 16.0));
  }
  const std::string text = printed(report);
  EXPECT_NE(text.find("1.00 allocations a frame over all 4 frames, 1.00 over the last 2; the "
                      "OpenGL driver's besides: 10.00 and 10.00 a frame; the window system's "
                      "client libraries': 3.00 and 3.00 a frame"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("1 allocations, 10 the driver's and 3 the window system's besides"),
            std::string::npos)
      << text;
}

TEST(DesktopBenchReport, TheWatchedStoreCountsEachSaveOnce) {
  MemoryStore inner;
  WatchedStore store(inner);
  store.set_int("a", 1);
  EXPECT_EQ(store.saves(), 1);
  {
    StoreBatch batch(store);
    store.set_int("b", 2);
    store.set_string("c", "x");
    {
      StoreBatch nested(store);
      store.set_float("d", 0.5f);
    }
    EXPECT_EQ(store.saves(), 1) << "a batch saves when it ends";
  }
  EXPECT_EQ(store.saves(), 2);
  EXPECT_EQ(inner.get_int("b"), 2) << "everything reaches the store behind";
  EXPECT_EQ(store.get_string("c"), "x");
}

}  // namespace
}  // namespace vx::desktop
