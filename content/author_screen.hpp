#pragma once
// The about screen: title and version, four links, back to the menu.

#include "platform/prefab.hpp"

namespace vx {

Prefab author_screen();

}  // namespace vx
