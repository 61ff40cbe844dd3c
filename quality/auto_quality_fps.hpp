#pragma once
// Measures the frame rate, steps the render quality down when the game runs
// too slowly and up when it runs fast enough, and after a set time settles
// for good on the level it chose most often. When the player fixes a level
// it stands down at once; "Auto" on the settings panel sets it watching again.

#include <vector>

#include "platform/behaviour.hpp"

namespace vx {

class Auto_Quality_FPS : public Behaviour {
 public:
  bool ShowDebugLog = true;
  float TargetFPS_min = 75;
  float TargetFPS_max = 105;
  float DelayBeforeStarting = 5;
  float AtStart_CheckEvery = 2;
  float Then_WhenItsStable_CheckEvery = 30;
  bool StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = false;
  float StayOnTheMostUsedQualitySettingsAfter = 120;
  std::vector<int> SaveHowManyTimesTheCurrentQualityWasUsed_Array;
  bool ApplyExpensiveQualityChanges = true;
  int Current_Frames = 0;
  float Current_Time = 0;
  float Total_Time = 0;
  bool OK_To_Start_Counting = false;
  float Currently_CheckEvery = 0;
  float Current_FPS = 0;
  int Current_Quality = 0;
  bool ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
  int CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
  int FramesToSkip_AfterTheQualityHasChanged = 5;

  void start() override;
  void update() override;
  const Operations& operations() const override;

  void SaveCurrentQualitySettings();
  void StayOnTheMostUsedQualitySettings();
  Sequence LetsCheckFPS();
  // Measures afresh from the initial delay on, after the player handed the
  // level back to the watcher ("Auto").
  void watch_again();

 private:
  // Logs the line `make_line` builds, and builds it only when the debug log
  // is on: with it off, a check of the rate makes no text.
  template <class MakeLine>
  void say(MakeLine make_line) const {
    if (ShowDebugLog) say_line(make_line());
  }
  void say_line(const std::string& line) const;
  void begin_watching();
  void stand_down();
};

}  // namespace vx
