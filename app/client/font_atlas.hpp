#pragma once
// The interface's text: the DejaVu fonts (regular and bold) baked by
// stb_truetype into one grey atlas at a few sizes, and the layout of a text
// into glyph quads, with word wrap and the three alignments.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui.hpp"

namespace vx::client {

struct GlyphQuad {
  Rect box;  // in the units the text was laid out in, y down
  Rect uv;
};

class FontAtlas {
 public:
  // The directory of the fonts: $VX_FONT_DIR, or Debian's fonts-dejavu-core.
  static std::string default_directory();
  static constexpr const char* kRegularFile = "DejaVuSans.ttf";
  static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

  // False, with a message naming the missing file and the package to
  // install, when a font cannot be read or baked.
  bool load(const std::string& directory, std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Once the atlas is a texture its pixels are needed no more.
  void release_pixels() { std::vector<std::uint8_t>().swap(pixels_); }

  // Lays `text` out in `box` (any units) at `size` units a line: lines break
  // at '\n' and between words wider than the box; the block is centred
  // vertically. `pixels_per_unit` picks the sharpest baked size.
  void layout(std::string_view text, float size, bool bold, Text::Align align, Rect box,
              float pixels_per_unit, std::vector<GlyphQuad>& out) const;
  // The width of one line of text at `size` units.
  float line_width(std::string_view line, float size, bool bold) const;

 private:
  static constexpr int kFirstChar = 32;
  static constexpr int kCharCount = 224;  // through U+00FF
  static constexpr std::array<float, 3> kBakedSizes = {18, 36, 72};
  struct Baked {
    std::vector<unsigned char> chars;  // stbtt_packedchar[kCharCount], kept opaque here
    float ascent = 0, descent = 0, line_gap = 0;
  };
  const Baked& pick(float pixel_size, bool bold, float& baked_size) const;
  float advance(const Baked& b, std::uint32_t code) const;

  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::array<Baked, 6> baked_;  // regular sizes, then bold sizes
  // The decoded text and its lines, kept between layouts so that laying out
  // a text allocates only when it is longer than any before.
  mutable std::vector<std::uint32_t> codes_;
  mutable std::vector<std::pair<std::size_t, std::size_t>> lines_;
};

}  // namespace vx::client
