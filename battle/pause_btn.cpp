#include "battle/pause_btn.hpp"

#include "state/the_variables.hpp"

namespace vx {

const Operations& PauseBtn::operations() const {
  static const Operations ops =
      Operations::of<PauseBtn>("PauseBtn", {{"PausingGame", &PauseBtn::PausingGame}});
  return ops;
}

void PauseBtn::PausingGame() {
  std::string& status = TheVariables::status;
  if (status == "Paused") {
    status = "Resuming";
  } else if (status == "Playing") {
    status = "Pausing";
  }
}

}  // namespace vx
