#pragma once
// Rasterises the sprite drawings of content/art into one RGBA image, one
// square cell per sprite, with smoothed edges; the UI renderer uploads it
// as a texture and looks sprites up by name.

#include <cstdint>
#include <map>
#include <memory>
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
  static constexpr int kDefaultCell = 128;

  // Every sprite of the art catalogue, each in a cell of `cell` pixels.
  explicit SpriteAtlas(int cell = kDefaultCell);
  // The atlas with an image made before (kept in a file, say), which must
  // be what the constructor would draw for this catalogue and `cell`: its
  // size is checked, its content must be vouched for by `content_hash`.
  // Null when the image does not fit.
  static std::unique_ptr<SpriteAtlas> from_image(RgbaImage image, int cell = kDefaultCell);
  // Changes whenever the catalogue's drawings, the cell size or the way they
  // are drawn change.
  static std::uint64_t content_hash(int cell = kDefaultCell);

  const RgbaImage& image() const { return image_; }
  // Once the atlas is a texture its pixels are needed no more (the cells
  // stay).
  void release_pixels() { std::vector<std::uint8_t>().swap(image_.pixels); }
  // Texture coordinates (0 .. 1, y down) of the sprite, or null when unknown.
  const Rect* find(std::string_view name) const;

 private:
  struct Empty {};
  // Lays the cells out in an image of the right size without drawing them.
  SpriteAtlas(int cell, Empty);

  RgbaImage image_;
  std::map<std::string, Rect, std::less<>> cells_;
};

}  // namespace vx::client
