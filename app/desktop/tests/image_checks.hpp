#pragma once
// Looking at rendered pictures: colours of regions, how much of a region
// differs from a background, whether a picture shows anything.

#include <algorithm>
#include <cmath>
#include <set>

#include "app/client/sprite_atlas.hpp"
#include "platform/math.hpp"
#include "platform/ui.hpp"

namespace vx::desktop::testing {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb pixel(const client::RgbaImage& img, int x, int y) {
  x = std::clamp(x, 0, img.width - 1);
  y = std::clamp(y, 0, img.height - 1);
  const auto* p = &img.pixels[static_cast<std::size_t>(y * img.width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

inline float distance(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

inline Rgb mean(const client::RgbaImage& img, int x0, int y0, int x1, int y1) {
  Rgb sum;
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
      Rgb p = pixel(img, x, y);
      sum.r += p.r;
      sum.g += p.g;
      sum.b += p.b;
      ++n;
    }
  if (n == 0) return {};
  return {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n),
          sum.b / static_cast<float>(n)};
}

// The share of pixels in the box that differ from `background` by more than `tolerance`.
inline float coverage(const client::RgbaImage& img, int x0, int y0, int x1, int y1, Rgb background,
                      float tolerance = 0.08f) {
  int hit = 0, n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
      ++n;
      if (distance(pixel(img, x, y), background) > tolerance) ++hit;
    }
  return n == 0 ? 0 : static_cast<float>(hit) / static_cast<float>(n);
}

// How many distinct colours (quantised) the picture holds: a blank or
// single-colour picture has one or two.
inline std::size_t colour_count(const client::RgbaImage& img) {
  std::set<int> seen;
  for (std::size_t i = 0; i < img.pixels.size(); i += 4)
    seen.insert((img.pixels[i] >> 4) << 8 | (img.pixels[i + 1] >> 4) << 4 | img.pixels[i + 2] >> 4);
  return seen.size();
}

// The distinct colours inside a box.
inline std::size_t colour_count_in(const client::RgbaImage& img, Rect r) {
  std::set<int> seen;
  for (int y = std::max(0, static_cast<int>(r.y));
       y < std::min(img.height, static_cast<int>(r.y + r.h)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x));
         x < std::min(img.width, static_cast<int>(r.x + r.w)); ++x) {
      const auto* p = &img.pixels[static_cast<std::size_t>(y * img.width + x) * 4];
      seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | p[2] >> 4);
    }
  return seen.size();
}

}  // namespace vx::desktop::testing
