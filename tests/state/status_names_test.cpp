// The store saves the battle status and the trooper status, and the
// simulator prints them, under these spellings and numbers: a stored battle
// from an earlier version must still read, and scripts compare the printed
// values. Code names them by constant; this pins what each constant is.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"

namespace vx {
namespace {

TEST(StatusNames, EveryBattleStatusKeepsItsStoredSpelling) {
  namespace bs = battle_status;
  struct Case {
    const char* constant;
    const char* spelling;
  };
  const Case cases[] = {{bs::kNotStarted, "NotStarted"},
                        {bs::kStarting, "Starting"},
                        {bs::kPlaying, "Playing"},
                        {bs::kPausing, "Pausing"},
                        {bs::kPaused, "Paused"},
                        {bs::kResuming, "Resuming"},
                        {bs::kLoading, "Loading"},
                        {bs::kLoading2, "Loading2"},
                        {bs::kPlayerDead, "PlayerDead"},
                        {bs::kReloadingPlayer, "ReloadingPlayer"},
                        {bs::kGameOverWon, "GameOverWon"},
                        {bs::kGameOver, "GameOver"},
                        {bs::kReload, "Reload"},
                        {bs::kReload2, "Reload2"},
                        {bs::kQuitingPaused, "QuitingPaused"},
                        {bs::kQuitingOver, "QuitingOver"},
                        {bs::kSaved, "Saved"}};
  std::set<std::string> distinct;
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(c.constant), c.spelling);
    distinct.insert(c.constant);
  }
  EXPECT_EQ(distinct.size(), 17u);
}

TEST(StatusNames, EveryTrooperStatusKeepsItsStoredNumber) {
  namespace ts = trooper_status;
  EXPECT_EQ(ts::kFallen, 0);
  EXPECT_EQ(ts::kReady, 1);
  EXPECT_EQ(ts::kCloakRequested, 2);
  EXPECT_EQ(ts::kCloaked, 3);
  EXPECT_EQ(ts::kUncloakRequested, 4);
  EXPECT_EQ(ts::kUncloaking, 5);
  EXPECT_EQ(ts::kCannotBeHit, 6);
  // The cloak's four steps, and only those, keep the Drovaks from seeing the trooper.
  for (int status = 0; status <= 6; ++status)
    EXPECT_EQ(ts::in_cloak(status), status >= 2 && status <= 5) << status;
}

TEST(StatusNames, TheRecordStartsAsANewBattleWithAReadyTrooper) {
  reset_the_variables();
  EXPECT_EQ(TheVariables::status, "NotStarted");
  EXPECT_EQ(TheVariables::trooperstatus, 1);
}

}  // namespace
}  // namespace vx
