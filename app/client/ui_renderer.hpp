#pragma once
// Draws the widgets of the scene on top of the 3D views: images (sprite,
// colour and the horizontal, vertical and radial fills), texts, sliders,
// buttons in their colour block, toggles, and the thumbsticks of the touch
// overlay where the finger holds them. Widgets are laid out in the 1280 x
// 720 reference layout, which is scaled uniformly to fit the window and
// centred; later objects draw on top, as they are hit first.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/client/draw_work.hpp"
#include "app/client/font_atlas.hpp"
#include "app/client/gl.hpp"
#include "app/client/gl_program.hpp"
#include "app/client/sprite_atlas.hpp"

namespace vx {
class World;
class Image;
class Text;
class Thumbstick;
class TouchControls;
}  // namespace vx

namespace vx::client {

// Where the reference layout lies in a window: the scale of a reference
// unit in pixels and the pixel position of the layout's top-left corner.
struct LayoutFit {
  float scale = 1;
  float x = 0, y = 0;
  static LayoutFit fit(int width, int height);
  Vec2 to_reference(Vec2 pixel) const { return {(pixel.x - x) / scale, (pixel.y - y) / scale}; }
};

class UiRenderer {
 public:
  UiRenderer() = default;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  bool init(bool es, const FontAtlas& font, const SpriteAtlas& sprites, std::string& error);
  // Into the bound framebuffer of `width` x `height` pixels.
  void draw(const World& world, int width, int height);
  // Adds the first-time work done so far to `work`.
  void add_work(DrawWork& work) const;

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  enum Mode { solid = 0, glyph = 1, sprite = 2 };
  // Vertices in a row drawn in one mode, in drawing order.
  struct Run {
    Mode mode;
    std::size_t first, count;
  };
  void add(Mode mode, std::initializer_list<Vertex> corners);

  void quad(Rect px, Rect uv, Color c, Mode mode);
  void rect(Rect ref, Color c);
  void image(const Image& img, Color tint);
  void radial(Rect px, Rect uv, Color c, Mode mode, float amount);
  // A text's glyphs, laid out again only when the text or its box changes.
  void text(const Text& t);
  void forget_unseen_texts(std::size_t seen);
  void thumbstick(const Thumbstick& stick);
  // In reference units; `inner` 0 fills the disc.
  void disc(Vec2 centre, float radius, float inner, Color c);
  Rect to_pixels(Rect ref) const;

  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, font_tex_ = 0, sprite_tex_ = 0;
  std::size_t vertex_capacity_ = 0;  // of vbo_, in vertices
  GLint u_screen_ = -1, u_mode_ = -1;
  const FontAtlas* font_ = nullptr;
  const SpriteAtlas* sprites_ = nullptr;
  LayoutFit fit_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  struct LaidText {
    std::string content;
    float size = 0, scale = 0;
    bool bold = false;
    int align = 0;
    Rect box;
    std::vector<GlyphQuad> glyphs;
    std::uint64_t seen = 0;  // the frame it was last drawn in
  };
  std::unordered_map<const Text*, LaidText> laid_;
  std::uint64_t frame_ = 0;
  std::vector<const TouchControls*> overlays_;
  std::set<std::string> unknown_sprites_;
  unsigned drawn_modes_ = 0;  // a bit per mode
  DrawWork work_;
};

}  // namespace vx::client
