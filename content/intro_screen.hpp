#pragma once
// The intro screen: walking troopers, the story texts and a skip button.

#include "platform/prefab.hpp"

namespace vx {

Prefab intro_screen();

}  // namespace vx
