#pragma once
// Where the desktop game keeps its files: $XDG_DATA_HOME/vantorix, else
// ~/.local/share/vantorix.

#include <string>

namespace vx {

// The data directory, created with owner-only permissions when missing.
// Empty (with a logged reason) when no home can be found or made.
std::string data_directory();

}  // namespace vx
