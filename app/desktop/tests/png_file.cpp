/*
 * Decodes an image file with stb_image into four channels per pixel, whatever the file holds, and
 * copies the pixels before the library's buffer is freed.
 */
#include "app/desktop/tests/png_file.hpp"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace vx::desktop::testing {

client::RgbaImage load_png(const std::string& path) {
  client::RgbaImage img;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
  if (data == nullptr) return {};
  img.pixels.assign(data, data + static_cast<std::size_t>(img.width * img.height) * 4);
  stbi_image_free(data);
  return img;
}

}  // namespace vx::desktop::testing
