/*
 * Draws sprites made of simple shapes into RGBA pixels, packs them into one grid image and finds a
 * sprite's texture rectangle by name. The grid is laid out by one private constructor, which both
 * the drawing constructor and from_image go through, so a kept image meets the same rectangles as
 * a fresh one. content_hash sums up what the pixels depend on, for telling whether a kept image
 * still matches the art.
 */
#include "app/client/sprite_atlas.hpp"

#include <algorithm>
#include <cmath>

namespace vx::client {
namespace {

using Shape = art::Shape;

// Gives 16 samples a pixel, so coverage goes in steps of 1/16.
constexpr int kSamples = 4;  // per axis, per pixel

// Even-odd rule: counts the edges to the right of the point. For the centre of a square only the
// right edge counts, and one is odd, so it is inside.
bool inside_polygon(const std::vector<Vec2>& pts, Vec2 p) {
  bool in = false;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec2 a = pts[i], b = pts[j];
    // An edge counts only if its ends lie on different sides of p.y. That skips level edges, which
    // would divide by zero, and counts a corner shared by two edges correctly.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool inside_rounded_rect(Vec2 a, Vec2 b, float r, Vec2 p) {
  if (p.x < a.x || p.x > b.x || p.y < a.y || p.y > b.y) return false;
  // Limits the radius to half the shorter side: 0.3 on a 0.4 by 0.2 box becomes 0.1.
  r = std::min({r, (b.x - a.x) / 2, (b.y - a.y) / 2});
  if (r <= 0) return true;
  // The nearest point of the box shrunk by r. Along the straight sides it is at most r away, so
  // only the corners are cut.
  float cx = std::clamp(p.x, a.x + r, b.x - r);
  float cy = std::clamp(p.y, a.y + r, b.y - r);
  return (p - Vec2{cx, cy}).length() <= r;
}

float segment_distance(Vec2 a, Vec2 b, Vec2 p) {
  Vec2 ab = b - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  // A line whose ends coincide has no direction, so t is 0 and the distance is taken to that one
  // point.
  float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
  return (p - (a + ab * t)).length();
}

bool inside(const Shape& s, Vec2 p) {
  switch (s.kind) {
    case Shape::Kind::circle:
      return (p - s.points[0]).length() <= s.radius;
    case Shape::Kind::ring: {
      float d = (p - s.points[0]).length();
      // The width goes inward from the radius: 0.4 with width 0.1 covers 0.3 to 0.4.
      return d <= s.radius && d >= s.radius - s.width;
    }
    case Shape::Kind::rect:
      return inside_rounded_rect(s.points[0], s.points[1], s.radius, p);
    case Shape::Kind::polygon:
      return inside_polygon(s.points, p);
    case Shape::Kind::line:
      return segment_distance(s.points[0], s.points[1], p) <= s.radius;
  }
  return false;
}

// The shape's bounds in the unit box, grown by a pixel.
void bounds(const Shape& s, float pad, Vec2& lo, Vec2& hi) {
  // Starts inside out, so the first point sets both corners.
  lo = {1e9f, 1e9f};
  hi = {-1e9f, -1e9f};
  for (Vec2 p : s.points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  float grow = pad;
  if (s.kind == Shape::Kind::circle || s.kind == Shape::Kind::ring || s.kind == Shape::Kind::line)
    grow += s.radius;
  lo = {lo.x - grow, lo.y - grow};
  hi = {hi.x + grow, hi.y + grow};
}

}  // namespace

RgbaImage rasterise_sprite(const art::Sprite& sprite, int size) {
  RgbaImage img;
  img.width = img.height = size;
  std::vector<float> px(static_cast<std::size_t>(size * size) * 4, 0.0f);  // premultiplied
  const float inv = 1.0f / static_cast<float>(size);
  for (const Shape& s : sprite.shapes) {
    if (s.points.empty() || (s.kind == Shape::Kind::rect && s.points.size() < 2)) continue;
    Vec2 lo, hi;
    bounds(s, inv, lo, hi);
    int x0 = std::max(0, static_cast<int>(lo.x * static_cast<float>(size)));
    int y0 = std::max(0, static_cast<int>(lo.y * static_cast<float>(size)));
    int x1 = std::min(size - 1, static_cast<int>(hi.x * static_cast<float>(size)) + 1);
    int y1 = std::min(size - 1, static_cast<int>(hi.y * static_cast<float>(size)) + 1);
    // A shape with no alpha rubs out what earlier shapes drew, so the order of shapes matters.
    const bool erase = s.color.a <= 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel along each axis.
            Vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) * inv,
                   (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) * inv};
            if (inside(s, p)) ++hits;
          }
        if (hits == 0) continue;
        float cover = static_cast<float>(hits) / (kSamples * kSamples);
        float* d = &px[static_cast<std::size_t>(y * size + x) * 4];
        if (erase) {
          // The colour is premultiplied, so it must shrink together with the alpha.
          for (int c = 0; c < 4; ++c) d[c] *= 1 - cover;
          continue;
        }
        // Blends the shape over what is there. An opaque shape covering 8 of 16 samples gives
        // alpha 0.5 on an empty pixel, and a second one like it 0.5 + 0.5 * 0.5 = 0.75.
        float a = s.color.a * cover;
        d[0] = s.color.r * a + d[0] * (1 - a);
        d[1] = s.color.g * a + d[1] * (1 - a);
        d[2] = s.color.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
      }
  }
  img.pixels.resize(px.size());
  for (std::size_t i = 0; i < px.size(); i += 4) {
    float a = px[i + 3];
    for (int c = 0; c < 3; ++c) {
      // The image holds plain colour, not premultiplied: red 0.5 at alpha 0.5 is stored as 255 and
      // 128. Empty pixels become black instead of dividing by zero.
      float v = a > 0 ? px[i + static_cast<std::size_t>(c)] / a : 0;
      img.pixels[i + static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }
    img.pixels[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
  }
  return img;
}

namespace {

constexpr int kColumns = 8;
// A clear border around each cell keeps neighbours from bleeding in when
// the texture is filtered.
constexpr int kPad = 2;
// Raise when rasterise_sprite draws differently, so kept images are redrawn.
constexpr std::uint64_t kRasteriserVersion = 1;

// With cells of 64 the step is 68, so sprite 9, in column 1 of row 1, starts at 68 + 2 = 70 both
// ways.
int cell_x(std::size_t i, int cell) {
  return static_cast<int>(i % kColumns) * (cell + 2 * kPad) + kPad;
}
int cell_y(std::size_t i, int cell) {
  return static_cast<int>(i / kColumns) * (cell + 2 * kPad) + kPad;
}

// FNV-1a, 64 bits.
struct Hasher {
  std::uint64_t h = 14695981039346656037ull;
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  void number(float f) { bytes(&f, sizeof f); }
  void number(std::uint64_t v) { bytes(&v, sizeof v); }
};

}  // namespace

SpriteAtlas::SpriteAtlas(int cell, Empty) {
  const auto& all = art::sprites();
  // Rounds up, so 17 sprites take three rows.
  const int rows = static_cast<int>((all.size() + kColumns - 1) / kColumns);
  const int stride = cell + 2 * kPad;
  image_.width = kColumns * stride;
  image_.height = std::max(1, rows) * stride;
  const auto w = static_cast<float>(image_.width);
  const auto h = static_cast<float>(image_.height);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto cx = static_cast<float>(cell_x(i, cell));
    const auto cy = static_cast<float>(cell_y(i, cell));
    // Runs from the centre of the cell's first texel to the centre of its last, hence cell - 1.
    // Filtering at the rectangle's edge then stays within the cell.
    cells_[all[i].name] = {(cx + 0.5f) / w, (cy + 0.5f) / h, (static_cast<float>(cell) - 1) / w,
                           (static_cast<float>(cell) - 1) / h};
  }
}

SpriteAtlas::SpriteAtlas(int cell) : SpriteAtlas(cell, Empty{}) {
  const auto& all = art::sprites();
  image_.pixels.assign(static_cast<std::size_t>(image_.width * image_.height) * 4, 0);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const int cx = cell_x(i, cell), cy = cell_y(i, cell);
    RgbaImage one = rasterise_sprite(all[i], cell);
    for (int y = 0; y < cell; ++y)
      std::copy_n(&one.pixels[static_cast<std::size_t>(y * cell) * 4], cell * 4,
                  &image_.pixels[static_cast<std::size_t>((cy + y) * image_.width + cx) * 4]);
  }
}

// Checks sizes only and returns null when they differ from the grid. An outdated picture of the
// right size passes, so compare content_hash first.
std::unique_ptr<SpriteAtlas> SpriteAtlas::from_image(RgbaImage image, int cell) {
  std::unique_ptr<SpriteAtlas> atlas(new SpriteAtlas(cell, Empty{}));
  if (image.width != atlas->image_.width || image.height != atlas->image_.height ||
      image.pixels.size() != static_cast<std::size_t>(image.width * image.height) * 4)
    return nullptr;
  atlas->image_ = std::move(image);
  return atlas;
}

std::uint64_t SpriteAtlas::content_hash(int cell) {
  Hasher hash;
  hash.number(kRasteriserVersion);
  hash.number(static_cast<std::uint64_t>(cell));
  for (const art::Sprite& sprite : art::sprites()) {
    // Lengths go in ahead of contents, so that moving a character or point from one item to the
    // next changes the hash.
    hash.number(static_cast<std::uint64_t>(sprite.name.size()));
    hash.bytes(sprite.name.data(), sprite.name.size());
    hash.number(static_cast<std::uint64_t>(sprite.shapes.size()));
    for (const Shape& shape : sprite.shapes) {
      hash.number(static_cast<std::uint64_t>(shape.kind));
      hash.number(static_cast<std::uint64_t>(shape.points.size()));
      for (Vec2 p : shape.points) {
        hash.number(p.x);
        hash.number(p.y);
      }
      hash.number(shape.radius);
      hash.number(shape.width);
      hash.number(shape.color.r);
      hash.number(shape.color.g);
      hash.number(shape.color.b);
      hash.number(shape.color.a);
    }
  }
  return hash.h;
}

// Null for an unknown name. The pointer leads into the atlas and must not outlive it.
const Rect* SpriteAtlas::find(std::string_view name) const {
  auto it = cells_.find(name);
  return it == cells_.end() ? nullptr : &it->second;
}

}  // namespace vx::client
