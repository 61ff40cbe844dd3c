#include "battle/playing_status.hpp"

#include "state/the_variables.hpp"

namespace vx {

const Operations& PlayingStatus::operations() const {
  static const Operations ops = Operations::of<PlayingStatus>(
      "PlayingStatus", {{"StatusPlaying", &PlayingStatus::StatusPlaying}});
  return ops;
}

void PlayingStatus::StatusPlaying() {
  std::string& status = TheVariables::status;
  if (status == "Paused") {
    status = "Resuming";
  } else if (status == "NotStarted") {
    status = "Starting";
  } else if (status == "GameOverWon" || status == "GameOver") {
    status = "Reload";
  }
}

}  // namespace vx
