// The frame-rate watcher, stepped with exact frame times so that rates are
// exact (0.25 s frames are 4 frames a second).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/application.hpp"
#include "platform/log.hpp"
#include "platform/memory_store.hpp"
#include "platform/world.hpp"
#include "quality/auto_quality_fps.hpp"
#include "quality/lowest_quality_at_start.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

class AutoQualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_sink = log::set_sink([this](LogLevel, std::string_view t) { lines.emplace_back(t); });
  }
  void TearDown() override { log::set_sink(old_sink); }
  Auto_Quality_FPS& make(float min, float max) {
    auto& q = world.create("Quality").add<Auto_Quality_FPS>();
    q.TargetFPS_min = min;
    q.TargetFPS_max = max;
    return q;
  }
  void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) world.step(dt);
  }

  World world{1};
  std::vector<std::string> lines;
  log::Sink old_sink;
};

TEST_F(AutoQualityTest, FirstMeasurementAfterTheDelayAndTwoSecondsOfFrames) {
  world.quality().set_level(2, false);
  auto& q = make(75, 105);
  // The first frame starts the 5 s wait at 0.25 s; counting begins in the
  // due work of the 21st frame and the first counted frame is the 22nd.
  frames(21, 0.25);
  EXPECT_TRUE(q.OK_To_Start_Counting);
  frames(7, 0.25);
  EXPECT_TRUE(lines.empty());
  frames(1, 0.25);  // 8 frames make 2 s
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Current FPS = 4");
  EXPECT_EQ(lines[1], "Decreasing Quality Level from (2) to (1)");
  EXPECT_EQ(world.quality().level(), 1);
  // Five frames are skipped before measuring goes on.
  frames(5, 0.25);
  EXPECT_EQ(q.Current_Frames, 0);
  frames(1, 0.25);
  EXPECT_EQ(q.Current_Frames, 1);
}

TEST_F(AutoQualityTest, RateAtTheLimitsChangesNothingAndLengthensTheInterval) {
  world.quality().set_level(1, false);
  auto& q = make(4, 4);
  frames(29, 0.25);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Between min and max fps: No changes to the current quality level (1)");
  EXPECT_FLOAT_EQ(q.Currently_CheckEvery, 30);
  EXPECT_EQ(world.quality().level(), 1);
  EXPECT_FALSE(q.ItsTimeToSkipFrames_ToLetTheNewQualityApply);
}

TEST_F(AutoQualityTest, AtTheEndsOfTheLadderTheLevelStays) {
  struct Case {
    int start;
    float min, max;
    const char* line;
  };
  const Case cases[] = {{0, 10, 20, "Currently in the lowest quality level (0)"},
                        {3, 1, 2, "Currently in the highest quality level (3)"}};
  for (const Case& c : cases) {
    lines.clear();
    World w{1};
    w.quality().set_level(c.start, false);
    auto& q = w.create("Q").add<Auto_Quality_FPS>();
    q.TargetFPS_min = c.min;
    q.TargetFPS_max = c.max;
    for (int i = 0; i < 29; ++i) w.step(0.25);
    ASSERT_EQ(lines.size(), 2u) << c.line;
    EXPECT_EQ(lines[1], c.line);
    EXPECT_EQ(w.quality().level(), c.start);
    EXPECT_FALSE(q.ItsTimeToSkipFrames_ToLetTheNewQualityApply);
  }
}

TEST_F(AutoQualityTest, SettlesOnTheMostUsedLevelTiesGoingLow) {
  auto& q = make(4, 4);
  world.step(0.25);
  q.SaveHowManyTimesTheCurrentQualityWasUsed_Array = {3, 5, 5, 0};
  world.quality().set_level(3, false);
  q.StayOnTheMostUsedQualitySettings();
  EXPECT_EQ(world.quality().level(), 1);
  EXPECT_FALSE(q.enabled);
  EXPECT_EQ(lines.at(0), "The most used quality level is (1).");
  EXPECT_EQ(lines.at(1), "Changing quality level from (3) to (1).");
}

TEST_F(AutoQualityTest, SettlesAfterTheTotalTimeIncludingTheDelay) {
  world.quality().set_level(2, false);
  auto& q = make(4, 4);
  q.StayOnTheMostUsedQualitySettingsAfter = 9;  // 5 s wait + two 2 s intervals
  frames(21 + 8, 0.25);
  EXPECT_TRUE(q.enabled);
  frames(8, 0.25);  // the second interval is 30 s long now
  EXPECT_TRUE(q.enabled);
  q.Currently_CheckEvery = 2;
  frames(8, 0.25);
  EXPECT_FALSE(q.enabled);
  EXPECT_EQ(lines.back(), "And that's the current quality level.");
}

TEST_F(AutoQualityTest, NeverSettlesWithZeroAndLogsNothingWhenQuiet) {
  world.quality().set_level(3, false);
  auto& q = make(75, 105);
  q.StayOnTheMostUsedQualitySettingsAfter = 0;
  q.ShowDebugLog = false;
  frames(400, 0.25);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(q.enabled);
  EXPECT_EQ(world.quality().level(), 0);  // the levels still change
}

TEST_F(AutoQualityTest, RisingRateStepsUpAndCountsTheLevelInForceAfterTheChange) {
  world.quality().set_level(1, false);
  auto& q = make(1, 2);
  frames(29, 0.25);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Increasing Quality Level from (1) to (2)");
  EXPECT_EQ(world.quality().level(), 2);
  EXPECT_EQ(q.Current_Quality, 1);
  EXPECT_TRUE(q.ItsTimeToSkipFrames_ToLetTheNewQualityApply);
  const std::vector<int>& counts = q.SaveHowManyTimesTheCurrentQualityWasUsed_Array;
  ASSERT_EQ(counts.size(), static_cast<std::size_t>(world.quality().count()));
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[2], 1);
}

// A paused battle stops game time, not the frames: the watcher goes on
// measuring what the player sees.
TEST_F(AutoQualityTest, WhileTheGameIsPausedRealFrameTimeIsMeasured) {
  world.quality().set_level(2, false);
  auto& q = make(75, 105);
  frames(21, 0.25);
  ASSERT_TRUE(q.OK_To_Start_Counting);
  world.set_time_scale(0);
  frames(8, 0.25);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Current FPS = 4");
  EXPECT_EQ(world.quality().level(), 1);
}

// A benchmark steps game time by 1/60 s a frame however long its frames
// take to draw: the watcher goes by the wall clock there, not by game time.
TEST_F(AutoQualityTest, FramesThatStepFixedGameTimeAreMeasuredByTheWallClock) {
  world.quality().set_level(2, false);
  auto& q = make(45, 58);
  // The initial wait is game time: 5 s of 1/60 s frames.
  for (int i = 0; i < 301; ++i) world.step(1.0 / 60, 0.25);
  ASSERT_TRUE(q.OK_To_Start_Counting);
  ASSERT_TRUE(lines.empty());
  for (int i = 0; i < 8; ++i) world.step(1.0 / 60, 0.25);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Current FPS = 4");
  EXPECT_EQ(world.quality().level(), 1);
}

TEST(QualityLadderTest, TheEngineStartsAtTheLowestLevel) {
  World world{1};
  EXPECT_EQ(world.quality().level(), 0);
}

TEST(LowestQualityAtStartTest, SetsDetailLimitsAndStartsLowest) {
  World world{1};
  world.create("Q").add<Lowest_Quality_At_Start>();
  const auto& levels = world.quality().levels();
  EXPECT_EQ(world.quality().level(), 0);
  EXPECT_EQ(levels[0].max_lod, 2);
  EXPECT_EQ(levels[1].max_lod, 1);
  EXPECT_EQ(levels[2].max_lod, 0);
}

// The engine has no hook for a re-enabled behaviour: the limits are given
// when the behaviour's object first becomes active.
TEST(LowestQualityAtStartTest, WaitsForItsObjectToBecomeActive) {
  World world{1};
  world.quality().set_level(3, false);
  Object& holder = world.create("Q");
  holder.set_active(false);
  holder.add<Lowest_Quality_At_Start>();
  world.step(0.1);
  EXPECT_EQ(world.quality().level(), 3);
  holder.set_active(true);
  EXPECT_EQ(world.quality().level(), 0);
  EXPECT_EQ(world.quality().levels()[2].max_lod, 0);
}

// A level the player chose for the run holds: the start at the lowest level
// gives the limits without dropping it, and the watcher stands down, saying
// so, whatever rate it would have measured.
TEST_F(AutoQualityTest, AFixedLevelHoldsForTheRun) {
  for (int chosen = 0; chosen < 4; ++chosen)
    for (double frame_time : {0.25, 0.001}) {
      lines.clear();
      World w{1};
      w.quality().fix_level(chosen);
      Object& holder = w.create("Quality");
      holder.add<Lowest_Quality_At_Start>();
      auto& q = holder.add<Auto_Quality_FPS>();
      q.StayOnTheMostUsedQualitySettingsAfter = 0;
      for (int i = 0; i < 200; ++i) w.step(frame_time);
      EXPECT_EQ(w.quality().level(), chosen) << frame_time;
      EXPECT_EQ(w.quality().levels()[2].max_lod, 0) << "the limits are given all the same";
      EXPECT_FALSE(q.enabled);
      ASSERT_EQ(lines.size(), 1u) << frame_time;
      EXPECT_EQ(lines[0], "Quality level (" + std::to_string(chosen) +
                              ") chosen for this run: the frame-rate watcher stands down.");
    }
}

// The application as the desktop starts it: at 20 frames a second the
// watcher would step down, and the lowest-level start would drop the level
// one second in.
TEST_F(AutoQualityTest, TheApplicationKeepsAFixedLevel) {
  for (bool fixed : {false, true}) {
    reset_the_variables();
    World w{1};
    MemoryStore store;
    if (fixed) w.quality().fix_level(3);
    start_application(w, store);
    for (int i = 0; i < 20 * 20; ++i) w.step(0.05);
    EXPECT_EQ(w.quality().level(), fixed ? 3 : 0) << fixed;
  }
  reset_the_variables();
}

}  // namespace
}  // namespace vx
