/*
 * Averages the frame rate over windows of wall-clock time and lowers or raises the quality level
 * to keep it between two targets. Both start and watch_again go through begin_watching, which
 * clears the counters and starts the LetsCheckFPS delay; until that delay sets
 * OK_To_Start_Counting, update only looks for a fixed level. Each finished window is compared with
 * the targets, the resulting level is recorded and the window's length is added to Total_Time.
 * Once that total reaches the limit, the level recorded most often is applied and enabled is
 * cleared.
 */
#include "quality/auto_quality_fps.hpp"

#include <string>

#include "platform/log.hpp"
#include "platform/world.hpp"
#include "state/list_codec.hpp"

namespace vx {

const Operations& Auto_Quality_FPS::operations() const {
  static const Operations ops = Operations::of<Auto_Quality_FPS>(
      "Auto_Quality_FPS",
      {{"SaveCurrentQualitySettings", &Auto_Quality_FPS::SaveCurrentQualitySettings},
       {"StayOnTheMostUsedQualitySettings", &Auto_Quality_FPS::StayOnTheMostUsedQualitySettings}});
  return ops;
}

void Auto_Quality_FPS::say_line(const std::string& line) const { log::info(line); }

void Auto_Quality_FPS::start() {
  // A level the player chose (on the command line or the settings panel) is
  // kept until the player hands it back. Said whatever ShowDebugLog says: it
  // explains why the level no longer changes.
  if (world().quality().fixed()) {
    stand_down();
    return;
  }
  begin_watching();
}

// Leaves the counters and a pending LetsCheckFPS as they are; watch_again clears both before
// measuring resumes.
void Auto_Quality_FPS::stand_down() {
  log::info("Quality level (" + std::to_string(world().quality().level()) +
            ") chosen for this run: the frame-rate watcher stands down.");
  enabled = false;
}

void Auto_Quality_FPS::watch_again() {
  if (world().quality().fixed()) return;
  // A LetsCheckFPS from the earlier watch may still be waiting; left alone, it could set
  // OK_To_Start_Counting before the new delay has passed.
  stop_all_sequences();
  enabled = true;
  begin_watching();
}

void Auto_Quality_FPS::begin_watching() {
  OK_To_Start_Counting = false;
  ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
  CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
  Current_Frames = 0;
  Current_Time = 0;
  // The delay counts towards the total, which otherwise grows only when a window closes. With the
  // defaults and a rate in range from the first check it goes 5, 7, 37, 67, 97, 127, so the level
  // settles at about 127 s, not at 120.
  Total_Time = DelayBeforeStarting;
  Currently_CheckEvery = AtStart_CheckEvery;
  // A limit of zero or less turns settling off. The flag is derived here, so a value given to it
  // beforehand is overwritten.
  if (StayOnTheMostUsedQualitySettingsAfter > 0) {
    StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = true;
    SaveHowManyTimesTheCurrentQualityWasUsed_Array.assign(
        static_cast<std::size_t>(world().quality().count()), 0);
  } else {
    StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = false;
  }
  start_sequence(LetsCheckFPS());
}

Sequence Auto_Quality_FPS::LetsCheckFPS() {
  co_await wait(DelayBeforeStarting);
  OK_To_Start_Counting = true;
}

void Auto_Quality_FPS::update() {
  // The player may fix a level at any time, also while measuring is on.
  if (world().quality().fixed()) {
    stand_down();
    return;
  }
  if (!OK_To_Start_Counting) return;
  // Frames right after a level change add neither count nor time, so the cost of the switch does
  // not distort the next window. With 5 frames to skip, the fifth still returns here and the sixth
  // is the first one measured.
  if (ItsTimeToSkipFrames_ToLetTheNewQualityApply) {
    ++CurrentFramesSkiped_AfterTheQualityHasChanged;
    if (CurrentFramesSkiped_AfterTheQualityHasChanged >= FramesToSkip_AfterTheQualityHasChanged) {
      CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
      ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
    }
    return;
  }
  ++Current_Frames;
  // Real frame time: while the battle is paused the scaled time stands
  // still and the rate would read as infinite; and where frames step game
  // time by a fixed amount, only the wall clock tells how fast they draw.
  Current_Time += world().time().wall_delta;
  if (Current_Time >= Currently_CheckEvery) {
    QualitySettings& q = world().quality();
    // 160 frames in 2 s give 80, which lies between the default targets of 75 and 105 and leaves
    // the level alone.
    Current_FPS = static_cast<float>(Current_Frames) / Current_Time;
    Current_Quality = q.level();
    say([&] { return "Current FPS = " + format_float(Current_FPS); });
    if (Current_FPS < TargetFPS_min) {
      q.decrease(ApplyExpensiveQualityChanges);
      if (q.level() == Current_Quality) {
        say([&] {
          return "Currently in the lowest quality level (" + std::to_string(Current_Quality) + ")";
        });
      } else {
        ItsTimeToSkipFrames_ToLetTheNewQualityApply = true;
        say([&] {
          return "Decreasing Quality Level from (" + std::to_string(Current_Quality) + ") to (" +
                 std::to_string(q.level()) + ")";
        });
      }
    } else if (Current_FPS > TargetFPS_max) {
      q.increase(ApplyExpensiveQualityChanges);
      if (q.level() == Current_Quality) {
        say([&] {
          return "Currently in the highest quality level (" + std::to_string(Current_Quality) + ")";
        });
      } else {
        ItsTimeToSkipFrames_ToLetTheNewQualityApply = true;
        say([&] {
          return "Increasing Quality Level from (" + std::to_string(Current_Quality) + ") to (" +
                 std::to_string(q.level()) + ")";
        });
      }
    } else {
      say([&] {
        return "Between min and max fps: No changes to the current quality level (" +
               std::to_string(Current_Quality) + ")";
      });
      Currently_CheckEvery = Then_WhenItsStable_CheckEvery;
    }
    // Runs after the step, so the count goes to the level just chosen, not to the one that was
    // measured.
    SaveCurrentQualitySettings();
    Total_Time += Current_Time;
    Current_Frames = 0;
    Current_Time = 0;
  }
  if (StayOnTheMostUsedQualitySettingsAfterTheTimeBelow &&
      Total_Time >= StayOnTheMostUsedQualitySettingsAfter) {
    OK_To_Start_Counting = false;
    StayOnTheMostUsedQualitySettings();
  }
}

void Auto_Quality_FPS::SaveCurrentQualitySettings() {
  if (!StayOnTheMostUsedQualitySettingsAfterTheTimeBelow) return;
  auto level = static_cast<std::size_t>(world().quality().level());
  if (level < SaveHowManyTimesTheCurrentQualityWasUsed_Array.size())
    ++SaveHowManyTimesTheCurrentQualityWasUsed_Array[level];
}

void Auto_Quality_FPS::StayOnTheMostUsedQualitySettings() {
  const auto& counts = SaveHowManyTimesTheCurrentQualityWasUsed_Array;
  int best = 0;
  // The strict comparison gives a tie to the lower level: counts of 0, 3, 3 choose level 1. With
  // no counts at all the result is level 0.
  for (std::size_t i = 1; i < counts.size(); ++i)
    if (counts[i] > counts[static_cast<std::size_t>(best)]) best = static_cast<int>(i);
  say([&] { return "The most used quality level is (" + std::to_string(best) + ")."; });
  QualitySettings& q = world().quality();
  if (best != q.level()) {
    say([&] {
      return "Changing quality level from (" + std::to_string(q.level()) + ") to (" +
             std::to_string(best) + ").";
    });
    q.set_level(best, ApplyExpensiveQualityChanges);
  } else {
    say([&] { return "And that's the current quality level."; });
  }
  enabled = false;
}

}  // namespace vx
