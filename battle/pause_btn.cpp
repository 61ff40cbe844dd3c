#include "battle/pause_btn.hpp"

#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& PauseBtn::operations() const {
  static const Operations ops =
      Operations::of<PauseBtn>("PauseBtn", {{"PausingGame", &PauseBtn::PausingGame}});
  return ops;
}

void PauseBtn::PausingGame() {
  std::string& status = TheVariables::status;
  if (status == battle_status::kPaused) {
    status = battle_status::kResuming;
  } else if (status == battle_status::kPlaying) {
    status = battle_status::kPausing;
  }
}

}  // namespace vx
