/*
 * Bakes two font files at three sizes each into one grey bitmap, with a table of glyph metrics per
 * bake, and turns text into positioned quads that point into that bitmap. Loading must succeed
 * before any text is measured or laid out, because both read the metric tables; the pixels
 * themselves are not needed for that. Measuring works in the pixels of the chosen bake and scales
 * the result to the requested size. The const text methods share scratch buffers, so two threads
 * must not use one atlas at the same time.
 */
#include "app/client/font_atlas.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace vx::client {
namespace {

// Wide enough for the largest baked size's rows, tall enough for all six
// bakes with room to spare.
constexpr int kAtlasWidth = 2048;
constexpr int kAtlasHeight = 1024;

// Into `out`, which keeps its storage from one text to the next.
void decode_utf8(std::string_view s, std::vector<std::uint32_t>& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // A byte that starts no complete sequence yields one '?' and moves on by one byte, so the loop
    // always ends.
    std::uint32_t code = '?';
    std::size_t len = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
      // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
      code = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      len = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
      // Four-byte characters lie beyond the baked range, so the whole sequence becomes a single
      // '?'.
      len = 4;
    }
    out.push_back(code);
    i += len;
  }
}

const stbtt_packedchar* chars_of(const std::vector<unsigned char>& bytes) {
  return reinterpret_cast<const stbtt_packedchar*>(bytes.data());
}

}  // namespace

std::string FontAtlas::default_directory() {
  if (const char* dir = std::getenv("VX_FONT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return "/usr/share/fonts/truetype/dejavu";
}

bool FontAtlas::load(const std::string& directory, std::string& error) {
  width_ = kAtlasWidth;
  height_ = kAtlasHeight;
  pixels_.assign(static_cast<std::size_t>(kAtlasWidth * kAtlasHeight), 0);
  stbtt_pack_context pack;
  // Stride 0 means tightly packed rows; the padding of 1 keeps neighbouring glyphs from touching.
  if (stbtt_PackBegin(&pack, pixels_.data(), kAtlasWidth, kAtlasHeight, 0, 1, nullptr) == 0) {
    error = "cannot start packing the font atlas";
    return false;
  }
  const char* files[2] = {kRegularFile, kBoldFile};
  for (int f = 0; f < 2; ++f) {
    std::string path = directory + "/" + files[f];
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, so the check below covers both cases. The font
    // info points into these bytes, which must outlive its use.
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty()) {
      error = "font not found: " + path +
              " (install the package fonts-dejavu-core: apt-get install fonts-dejavu-core)";
      stbtt_PackEnd(&pack);
      return false;
    }
    if (stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)) == 0) {
      error = "font unreadable: " + path +
              " (reinstall the package fonts-dejavu-core: apt-get install --reinstall "
              "fonts-dejavu-core)";
      stbtt_PackEnd(&pack);
      return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    for (std::size_t s = 0; s < kBakedSizes.size(); ++s) {
      Baked& b = baked_[static_cast<std::size_t>(f) * kBakedSizes.size() + s];
      b.chars.assign(sizeof(stbtt_packedchar) * kCharCount, 0);
      // Only the 18 pixel bake is oversampled, at four times the area, for smoother small text;
      // the metrics stay in unscaled pixels.
      unsigned int over = kBakedSizes[s] < 30 ? 2 : 1;
      stbtt_PackSetOversampling(&pack, over, over);
      if (stbtt_PackFontRange(&pack, ttf.data(), 0, kBakedSizes[s], kFirstChar, kCharCount,
                              reinterpret_cast<stbtt_packedchar*>(b.chars.data())) == 0) {
        error = "font atlas too small for " + path;
        stbtt_PackEnd(&pack);
        return false;
      }
      float scale = stbtt_ScaleForPixelHeight(&info, kBakedSizes[s]);
      b.ascent = static_cast<float>(ascent) * scale;
      // Negative, as it lies below the baseline; ascent minus descent equals the baked size.
      b.descent = static_cast<float>(descent) * scale;
      b.line_gap = static_cast<float>(gap) * scale;
    }
  }
  stbtt_PackEnd(&pack);
  return true;
}

const FontAtlas::Baked& FontAtlas::pick(float pixel_size, bool bold, float& baked_size) const {
  // Takes the first bake of at least 90% of the wanted size, else the largest. For 38 pixels the
  // bound is 34.2, so 36 serves; for 41 it is 36.9, so 72 does.
  std::size_t s = 0;
  while (s + 1 < kBakedSizes.size() && kBakedSizes[s] < pixel_size * 0.9f) ++s;
  baked_size = kBakedSizes[s];
  return baked_[(bold ? kBakedSizes.size() : 0) + s];
}

// Codes outside 32 to 255 measure as '?', the same glyph layout draws for them, so widths and
// quads agree.
float FontAtlas::advance(const Baked& b, std::uint32_t code) const {
  if (code < kFirstChar || code >= kFirstChar + kCharCount) code = '?';
  return chars_of(b.chars)[code - kFirstChar].xadvance;
}

float FontAtlas::line_width(std::string_view line, float size, bool bold) const {
  float baked = 0;
  const Baked& b = pick(size, bold, baked);
  decode_utf8(line, codes_);
  float w = 0;
  for (std::uint32_t code : codes_) w += advance(b, code);
  return w * size / baked;
}

void FontAtlas::layout(std::string_view text, float size, bool bold, Text::Align align, Rect box,
                       float pixels_per_unit, std::vector<GlyphQuad>& out) const {
  // Quads are appended to what `out` already holds; clearing it is up to the caller.
  if (text.empty() || size <= 0) return;
  float baked = 0;
  const Baked& b = pick(size * pixels_per_unit, bold, baked);
  const float k = size / baked;  // baked pixels to layout units
  decode_utf8(text, codes_);
  const std::vector<std::uint32_t>& codes = codes_;

  // Break into lines: at '\n', and before a word that would pass the box.
  std::vector<std::pair<std::size_t, std::size_t>>& lines = lines_;
  lines.clear();
  std::size_t start = 0, last_space = std::string::npos;
  float width = 0, width_at_space = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == '\n') {
      lines.push_back({start, i});
      start = i + 1;
      width = 0;
      last_space = std::string::npos;
      continue;
    }
    if (codes[i] == ' ') {
      last_space = i;
      width_at_space = width;
    }
    width += advance(b, codes[i]) * k;
    // A box width of 0 or less turns wrapping off. A word with no space before it on its line runs
    // past the box instead of being split.
    if (width > box.w && box.w > 0 && last_space != std::string::npos && last_space > start) {
      lines.push_back({start, last_space});
      start = last_space + 1;
      // Keeps the width of what follows the space: 105 so far, 60 before the space and 5 for it
      // leave 40 on the new line.
      width -= width_at_space + advance(b, ' ') * k;
      last_space = std::string::npos;
    }
  }
  // Text ending in '\n' adds an empty last line here, which counts towards the height.
  lines.push_back({start, codes.size()});

  const float line_height = (b.ascent - b.descent + b.line_gap) * k;
  // The gap belongs between lines, so the last line's is taken off before centring.
  const float block = line_height * static_cast<float>(lines.size()) - b.line_gap * k;
  float baseline = box.y + (box.h - block) / 2 + b.ascent * k;
  const auto* chars = chars_of(b.chars);
  for (auto [from, to] : lines) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) w += advance(b, codes[i]) * k;
    float x = box.x;
    if (align == Text::Align::center) x = box.x + (box.w - w) / 2;
    if (align == Text::Align::right) x = box.x + box.w - w;
    // The pen runs in baked pixels from 0 on each line; k and the line's origin are applied only
    // when the quad is stored.
    float pen_x = 0, pen_y = 0;
    for (std::size_t i = from; i < to; ++i) {
      std::uint32_t code = codes[i];
      if (code < kFirstChar || code >= kFirstChar + kCharCount) code = '?';
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(chars, width_, height_, static_cast<int>(code - kFirstChar), &pen_x,
                          &pen_y, &q, 0);
      // Skipped only after the call above, which has moved the pen past the space.
      if (code == ' ') continue;
      out.push_back({{x + q.x0 * k, baseline + q.y0 * k, (q.x1 - q.x0) * k, (q.y1 - q.y0) * k},
                     {q.s0, q.t0, q.s1 - q.s0, q.t1 - q.t0}});
    }
    baseline += line_height;
  }
}

}  // namespace vx::client
