#pragma once
// Saves what the window shows as a PNG (stb_image_write).

#include <string>

#include "app/client/sprite_atlas.hpp"

namespace vx::desktop {

// The default framebuffer's back buffer, rows top to bottom.
client::RgbaImage read_window_pixels(int width, int height);
// False with `error` set when the file cannot be written.
bool save_png(const client::RgbaImage& image, const std::string& path, std::string& error);
// A new file name in `directory` for a screenshot taken now.
std::string screenshot_path(const std::string& directory);

}  // namespace vx::desktop
