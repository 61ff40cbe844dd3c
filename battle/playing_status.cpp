/*
 * Picks the next battle status from the present one and writes it to the shared variable.
 */
#include "battle/playing_status.hpp"

#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& PlayingStatus::operations() const {
  static const Operations ops = Operations::of<PlayingStatus>(
      "PlayingStatus", {{"StatusPlaying", &PlayingStatus::StatusPlaying}});
  return ops;
}

void PlayingStatus::StatusPlaying() {
  std::string& status = TheVariables::status;
  // The chain writes at most once per call: kPaused becomes kResuming, while kPlaying matches no
  // branch and stays.
  if (status == battle_status::kPaused) {
    status = battle_status::kResuming;
  } else if (status == battle_status::kNotStarted) {
    status = battle_status::kStarting;
  } else if (status == battle_status::kGameOverWon || status == battle_status::kGameOver) {
    status = battle_status::kReload;
  }
}

}  // namespace vx
