/*
 * Writes a request into the shared battle status, which the battle controller acts on in its
 * update. A status other than game over counts as an unfinished battle.
 */
#include "battle/backto_troopers.hpp"

#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {

const Operations& BacktoTroopers::operations() const {
  static const Operations ops = Operations::of<BacktoTroopers>(
      "BacktoTroopers", {{"GoingToTroopers", &BacktoTroopers::GoingToTroopers}});
  return ops;
}

void BacktoTroopers::GoingToTroopers() {
  std::string& status = TheVariables::status;
  status = status == battle_status::kGameOver ? battle_status::kQuitingOver
                                              : battle_status::kQuitingPaused;
}

}  // namespace vx
