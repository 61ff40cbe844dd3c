#pragma once
// The battle status: the values of `TheVariables::status`. The record keeps
// the status as text because the store saves it and the simulator prints it
// under these very spellings; code names them through these constants so a
// misspelt status fails to compile instead of silently matching nothing.
//
// Most values come in pairs: a request that a control or another behaviour
// sets ("Pausing", "Resuming", "Reload", "QuitingPaused" ...) and the state
// the battle controller turns it into on its next frame.

namespace vx::battle_status {

inline constexpr const char* kNotStarted = "NotStarted";  // new battle, waiting to start
inline constexpr const char* kStarting = "Starting";      // request: start play
inline constexpr const char* kPlaying = "Playing";
inline constexpr const char* kPausing = "Pausing";    // request: pause
inline constexpr const char* kPaused = "Paused";      // time stands still, popup shown
inline constexpr const char* kResuming = "Resuming";  // request: resume
inline constexpr const char* kLoading = "Loading";    // request: restore a left battle
inline constexpr const char* kLoading2 = "Loading2";  // restoring, until the saved Drovaks return
inline constexpr const char* kPlayerDead = "PlayerDead";            // the trooper fell
inline constexpr const char* kReloadingPlayer = "ReloadingPlayer";  // the next trooper is coming
inline constexpr const char* kGameOverWon = "GameOverWon";          // every Drovak destroyed
inline constexpr const char* kGameOver = "GameOver";                // the battle has ended
inline constexpr const char* kReload = "Reload";                    // request: replay the battle
inline constexpr const char* kReload2 = "Reload2";                  // replay reset under way
inline constexpr const char* kQuitingPaused = "QuitingPaused";  // request: leave, keep the battle
inline constexpr const char* kQuitingOver = "QuitingOver";      // request: leave an ended battle
inline constexpr const char* kSaved = "Saved";                  // left and resumable

}  // namespace vx::battle_status
