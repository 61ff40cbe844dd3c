#pragma once
// The main menu screen: eight posing troopers, the main theme, play, about
// and intro, and the resume question.

#include "platform/prefab.hpp"

namespace vx {

Prefab main_screen();

}  // namespace vx
