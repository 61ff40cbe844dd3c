#pragma once
// When a person watching the autopilot takes the controls back: at the
// first key or button pressed, click or touch, or gamepad stick pushed.

#include <SDL.h>

namespace vx::desktop {

bool person_takes_over(const SDL_Event& event);

}  // namespace vx::desktop
