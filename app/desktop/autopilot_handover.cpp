#include "app/desktop/autopilot_handover.hpp"

#include <cstdlib>

namespace vx::desktop {
namespace {

// A resting stick drifts a little; a push is clearly more.
constexpr int kStickPush = 32767 / 4;

}  // namespace

bool person_takes_over(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      return true;
    case SDL_CONTROLLERAXISMOTION:
      return std::abs(static_cast<int>(event.caxis.value)) > kStickPush;
    default:
      return false;
  }
}

}  // namespace vx::desktop
