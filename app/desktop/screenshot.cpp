/*
 * Copies the rendered frame into memory as RGBA, writes such an image as a PNG, and picks a file
 * name that is not yet taken.
 */
#include "app/desktop/screenshot.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "app/client/gl.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace vx::desktop {

// Needs a current OpenGL context, and must run before the buffers are swapped, because the back
// buffer's contents are undefined afterwards.
client::RgbaImage read_window_pixels(int width, int height) {
  client::RgbaImage img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<std::size_t>(width * height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  // OpenGL reads bottom up.
  const auto row = static_cast<std::size_t>(width) * 4;
  // Swaps each row with its mirror, going only halfway so that nothing is swapped back. With 5
  // rows, 0 trades with 4 and 1 with 3, while row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(img.pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     img.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     img.pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  // Alpha left by blending would make parts of the picture see-through.
  for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

bool save_png(const client::RgbaImage& image, const std::string& path, std::string& error) {
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                     image.width * 4) == 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string screenshot_path(const std::string& directory) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = directory + "/vantorix-" + stamp;
  std::string path = base + ".png";
  // Shots within the same second get "-2", "-3" and so on.
  for (int n = 2; std::filesystem::exists(path); ++n)
    path = base + "-" + std::to_string(n) + ".png";
  return path;
}

}  // namespace vx::desktop
