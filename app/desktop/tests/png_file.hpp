#pragma once
// Reading a PNG the program saved.

#include <string>

#include "app/client/sprite_atlas.hpp"

namespace vx::desktop::testing {

// Empty (0 x 0) when the file cannot be read.
client::RgbaImage load_png(const std::string& path);

}  // namespace vx::desktop::testing
