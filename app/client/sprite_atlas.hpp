#pragma once
// Rasterises the sprite drawings of content/art into one RGBA image, one
// square cell per sprite, with smoothed edges; the UI renderer uploads it
// as a texture and looks sprites up by name.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/sprite_art.hpp"
#include "platform/ui.hpp"

namespace vx::client {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel
};

// One sprite into a `size` x `size` image.
RgbaImage rasterise_sprite(const art::Sprite& sprite, int size);

class SpriteAtlas {
 public:
  // Every sprite of the art catalogue, each in a cell of `cell` pixels.
  explicit SpriteAtlas(int cell = 128);
  const RgbaImage& image() const { return image_; }
  // Texture coordinates (0 .. 1, y down) of the sprite, or null when unknown.
  const Rect* find(std::string_view name) const;

 private:
  RgbaImage image_;
  std::map<std::string, Rect, std::less<>> cells_;
};

}  // namespace vx::client
