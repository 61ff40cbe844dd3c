/*
 * Turns a world's widgets into triangles and draws them with one shader program. `draw` walks the
 * objects in order, and the widget methods append vertices in window pixels to `vertices_` through
 * `add`, which groups neighbours of one mode into `runs_`. The triangles reach OpenGL only after
 * the walk: one upload, then the runs in order, so what was added later lies on top. `init` must
 * have succeeded first, and its GL context must be current. Text layouts outlive the frame in
 * `laid_`, stamped with the frame number that tells which are still in use.
 */
#include "app/client/ui_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "app/client/shader_sources.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace vx::client {
namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

GLuint make_texture(GLint internal, GLenum format, int w, int h, const void* pixels) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // Rows are packed without padding. With OpenGL's default alignment of 4, a one-byte-a-pixel font
  // image whose width is not a multiple of 4 would be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  // Plain bilinear: the fonts are baked near the sizes drawn, and mipmaps
  // cost a software rasteriser more than they give.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return tex;
}

}  // namespace

// The smaller ratio wins, so the whole layout stays visible and the spare space is split evenly. A
// 1920 x 1200 window gives min(1.5, 1.67) = 1.5, x = 0 and y = (1200 - 1080) / 2 = 60.
LayoutFit LayoutFit::fit(int width, int height) {
  LayoutFit f;
  f.scale = std::min(static_cast<float>(width) / kReferenceWidth,
                     static_cast<float>(height) / kReferenceHeight);
  f.x = (static_cast<float>(width) - kReferenceWidth * f.scale) / 2;
  f.y = (static_cast<float>(height) - kReferenceHeight * f.scale) / 2;
  return f;
}

UiRenderer::~UiRenderer() {
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (font_tex_ != 0) glDeleteTextures(1, &font_tex_);
  if (sprite_tex_ != 0) glDeleteTextures(1, &sprite_tex_);
}

bool UiRenderer::init(bool es, const FontAtlas& font, const SpriteAtlas& sprites,
                      std::string& error) {
  if (!program_.build(shaders::kUiVertex, shaders::kUiFragment, es, error)) return false;
  // Only the addresses are kept, so the font and the sprite atlas must outlive the renderer.
  font_ = &font;
  sprites_ = &sprites;
  u_screen_ = program_.uniform("u_screen");
  u_mode_ = program_.uniform("u_mode");
  program_.use();
  // Sampler uniforms are set on the program in use, hence `use` before them. Units 0 and 1 must
  // match the ones `draw` binds the two textures to.
  glUniform1i(program_.uniform("u_font"), 0);
  glUniform1i(program_.uniform("u_sprites"), 1);
  font_tex_ = make_texture(GL_R8, GL_RED, font.width(), font.height(), font.pixels().data());
  // The atlas must still hold its pixels here; `release_pixels` may be called only after this
  // upload.
  const RgbaImage& img = sprites.image();
  sprite_tex_ = make_texture(GL_RGBA8, GL_RGBA, img.width, img.height, img.pixels.data());
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  // Each attribute pointer remembers the buffer bound at the time of its call, so the buffer is
  // bound before them. It has no storage yet; the first `draw` with something to show allocates
  // it.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  return true;
}

Rect UiRenderer::to_pixels(Rect r) const {
  return {fit_.x + r.x * fit_.scale, fit_.y + r.y * fit_.scale, r.w * fit_.scale, r.h * fit_.scale};
}

void UiRenderer::add(Mode mode, std::initializer_list<Vertex> corners) {
  // Only neighbours are merged, since sorting by mode would change what covers what. Two solid
  // quads and then a glyph quad give the runs {solid, 0, 12} and {glyph, 12, 6}.
  if (runs_.empty() || runs_.back().mode != mode) runs_.push_back({mode, vertices_.size(), 0});
  vertices_.insert(vertices_.end(), corners);
  runs_.back().count += corners.size();
}

void UiRenderer::quad(Rect p, Rect uv, Color c, Mode mode) {
  Vertex a{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a};
  Vertex b{p.x + p.w, p.y, uv.x + uv.w, uv.y, c.r, c.g, c.b, c.a};
  Vertex cc{p.x + p.w, p.y + p.h, uv.x + uv.w, uv.y + uv.h, c.r, c.g, c.b, c.a};
  Vertex d{p.x, p.y + p.h, uv.x, uv.y + uv.h, c.r, c.g, c.b, c.a};
  add(mode, {a, b, cc, a, cc, d});
}

void UiRenderer::rect(Rect ref, Color c) {
  if (c.a > 0) quad(to_pixels(ref), {}, c, solid);
}

void UiRenderer::radial(Rect p, Rect uv, Color c, Mode mode, float amount) {
  // A clockwise sweep from the top: a fan of thin wedges, each corner of
  // which lies on the rectangle's border, with texture coordinates to match.
  const int steps = 48;
  const float cx = p.x + p.w / 2, cy = p.y + p.h / 2;
  auto point = [&](float angle) {
    // Angle 0 points up, because y grows downwards, and a quarter turn points right. `t` is the
    // distance along the ray to the nearer pair of sides; the 1e-6 test keeps a ray parallel to a
    // pair from dividing by nearly zero. In a 100 x 100 box at 45 degrees, t = 50 / 0.707 = 70.7,
    // which is the corner.
    float dx = std::sin(angle), dy = -std::cos(angle);
    float t = std::min(std::fabs(dx) > 1e-6f ? (p.w / 2) / std::fabs(dx) : 1e9f,
                       std::fabs(dy) > 1e-6f ? (p.h / 2) / std::fabs(dy) : 1e9f);
    float x = cx + dx * t, y = cy + dy * t;
    float u = uv.x + (x - p.x) / p.w * uv.w, v = uv.y + (y - p.y) / p.h * uv.h;
    return Vertex{x, y, u, v, c.r, c.g, c.b, c.a};
  };
  Vertex centre{cx, cy, uv.x + uv.w / 2, uv.y + uv.h / 2, c.r, c.g, c.b, c.a};
  // The last wedge is cut short at `end`, so the sweep moves smoothly rather than in steps of 7.5
  // degrees. An amount of 0.26 ends at step 12.48: twelve whole wedges and about half of the
  // thirteenth. An amount of 0 draws nothing.
  const float end = 2 * kPi * std::clamp(amount, 0.0f, 1.0f);
  for (int i = 0; i < steps; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / steps;
    if (a0 >= end) break;
    float a1 = std::min(end, 2 * kPi * static_cast<float>(i + 1) / steps);
    add(mode, {centre, point(a0), point(a1)});
  }
}

void UiRenderer::image(const Image& img, Color tint) {
  Rect ref = img.rect();
  Color c = times(img.color, tint);
  if (c.a <= 0) return;
  Rect uv{};
  Mode mode = solid;
  if (!img.sprite.empty()) {
    // An unknown name leaves the mode solid. The set remembers names already reported, so each is
    // logged once and not every frame.
    if (const Rect* found = sprites_->find(img.sprite)) {
      uv = *found;
      mode = sprite;
    } else if (unknown_sprites_.insert(img.sprite).second) {
      log::warning("no sprite named \"" + img.sprite + "\": drawn as a plain rectangle");
    }
  }
  Rect px = to_pixels(ref);
  const float amount = std::clamp(img.fill_amount, 0.0f, 1.0f);
  switch (img.fill) {
    case Image::Fill::none:
      quad(px, uv, c, mode);
      break;
    case Image::Fill::horizontal:
      // The texture rectangle is cut by the same share as the box, so the sprite is uncovered and
      // not squeezed: at 0.25, a box 200 pixels wide shows the left 50 pixels of its picture.
      quad({px.x, px.y, px.w * amount, px.h}, {uv.x, uv.y, uv.w * amount, uv.h}, c, mode);
      break;
    case Image::Fill::vertical:
      // Fills from the bottom up.
      quad({px.x, px.y + px.h * (1 - amount), px.w, px.h * amount},
           {uv.x, uv.y + uv.h * (1 - amount), uv.w, uv.h * amount}, c, mode);
      break;
    case Image::Fill::radial:
      radial(px, uv, c, mode, amount);
      break;
  }
}

void UiRenderer::text(const Text& t) {
  LaidText& laid = laid_[&t];
  const Rect box = t.rect();
  const int align = static_cast<int>(t.align);
  // Everything handed to the layout is compared, so a new Text at the address of an old one is
  // laid out afresh if it differs. `seen` is 0 only in a new entry, as `frame_` is at least 1
  // while drawing. Colour and the layout's offset are left out because they are applied below on
  // every frame.
  const bool same = laid.seen != 0 && laid.content == t.text && laid.size == t.font_size &&
                    laid.bold == t.bold && laid.align == align && laid.scale == fit_.scale &&
                    laid.box.x == box.x && laid.box.y == box.y && laid.box.w == box.w &&
                    laid.box.h == box.h;
  if (!same) {
    laid.content = t.text;
    laid.size = t.font_size;
    laid.bold = t.bold;
    laid.align = align;
    laid.scale = fit_.scale;
    laid.box = box;
    laid.glyphs.clear();
    ++work_.texts_laid_out;
    font_->layout(t.text, t.font_size, t.bold, t.align, box, fit_.scale, laid.glyphs);
  }
  laid.seen = frame_;
  for (const GlyphQuad& g : laid.glyphs) quad(to_pixels(g.box), g.uv, t.color, glyph);
}

// `seen` is the number of texts drawn this frame. With 10 of them the sweep waits until more than
// 52 layouts are held. The keys are never followed, so an entry can be dropped after its Text is
// gone.
void UiRenderer::forget_unseen_texts(std::size_t seen) {
  // Texts of screens gone are dropped now and then, not every frame.
  if (laid_.size() <= 2 * seen + 32) return;
  for (auto it = laid_.begin(); it != laid_.end();)
    it = it->second.seen == frame_ ? std::next(it) : laid_.erase(it);
}

void UiRenderer::disc(Vec2 centre, float radius, float inner, Color c) {
  // A ring (or, with no inner radius, a disc) of thin wedges, in pixels: only
  // the covered pixels are drawn, which matters to a software rasteriser.
  const int steps = 40;
  Vec2 m = {fit_.x + centre.x * fit_.scale, fit_.y + centre.y * fit_.scale};
  const float r = radius * fit_.scale, q = inner * fit_.scale;
  for (int i = 0; i < steps; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / steps;
    float a1 = 2 * kPi * static_cast<float>(i + 1) / steps;
    Vertex o0{m.x + r * std::cos(a0), m.y + r * std::sin(a0), 0, 0, c.r, c.g, c.b, c.a};
    Vertex o1{m.x + r * std::cos(a1), m.y + r * std::sin(a1), 0, 0, c.r, c.g, c.b, c.a};
    Vertex i0{m.x + q * std::cos(a0), m.y + q * std::sin(a0), 0, 0, c.r, c.g, c.b, c.a};
    Vertex i1{m.x + q * std::cos(a1), m.y + q * std::sin(a1), 0, 0, c.r, c.g, c.b, c.a};
    // Without a hole both inner points fall on the centre, so one triangle a wedge is enough: 120
    // vertices in place of 240.
    if (q <= 0)
      add(solid, {i0, o0, o1});
    else
      add(solid, {i0, o0, o1, i0, o1, i1});
  }
}

void UiRenderer::thumbstick(const Thumbstick& stick) {
  if (stick.hidden()) return;
  Vec2 c = stick.center();
  // A stick held without a finger (a gamepad) rests low in its own area.
  if (stick.finger() < 0)
    c = {stick.area.x + stick.area.w / 2, stick.area.y + stick.area.h * 0.72f};
  const float radius = stick.background_size.x / 2;
  disc(c, radius, radius - 4, {1, 1, 1, 0.55f});
  // The stick's y points up and the layout's down, hence the minus. With radius 100, direction (0,
  // 1) and magnitude 0.5, the knob sits 50 units above the centre.
  Vec2 knob = c + Vec2{stick.direction().x, -stick.direction().y} * (stick.magnitude() * radius);
  const float k = std::max(30.0f, radius * 0.4f);
  disc(knob, k, 0, {0.85f, 0.9f, 1, 0.6f});
  disc(knob, k, k - 3, {1, 1, 1, 0.8f});
}

void UiRenderer::add_work(DrawWork& work) const {
  // Adds running totals that are not reset, so a second call with the same `work` counts them
  // again.
  work.first_draws += work_.first_draws;
  work.buffer_growths += work_.buffer_growths;
  work.texts_laid_out += work_.texts_laid_out;
}

void UiRenderer::draw(const World& world, int width, int height) {
  // The fit and the frame number come before the walk: `to_pixels` reads the one, and `text`
  // stamps its layouts with the other.
  fit_ = LayoutFit::fit(width, height);
  ++frame_;
  vertices_.clear();
  runs_.clear();
  overlays_.clear();
  std::size_t texts = 0;
  const Input& input = world.input();
  for (const Object* o : world.objects()) {
    if (!o->active_in_hierarchy()) continue;
    const Button* button = o->get<Button>();
    Color tint{1, 1, 1, 1};
    if (button != nullptr && button->enabled) {
      tint = button->interactable ? button->normal_color : button->disabled_color;
      // A control held down by the pointer darkens, as feedback.
      if (button->interactable && input.pointer_down() &&
          button->rect().contains(input.pointer_position()))
        tint = {tint.r * 0.75f, tint.g * 0.75f, tint.b * 0.75f, tint.a};
    }
    const Image* img = o->get<Image>();
    // Components draw in their order on the object; the tint found above reaches its images and a
    // button without one.
    for (const auto& component : o->components()) {
      const Component* c = component.get();
      if (!c->enabled) continue;
      if (const auto* im = dynamic_cast<const Image*>(c)) {
        image(*im, tint);
      } else if (const auto* t = dynamic_cast<const Text*>(c)) {
        text(*t);
        ++texts;
      } else if (const auto* s = dynamic_cast<const Slider*>(c)) {
        Rect r = s->rect();
        rect(r, s->background);
        rect({r.x, r.y, r.w * std::clamp(s->normalized(), 0.0f, 1.0f), r.h}, s->fill_color);
      } else if (const auto* b = dynamic_cast<const Button*>(c)) {
        // With an Image on the object, that image carries the button's tint, and a rectangle here
        // would cover it.
        if (img == nullptr) rect(b->rect(), tint);
      } else if (const auto* tg = dynamic_cast<const Toggle*>(c)) {
        Rect r = tg->rect();
        // The box is square, at most 40 units, and centred in height: a toggle 60 high gets a box
        // of 40 placed 10 down, with a 34 unit inside and a 24 unit mark.
        float box = std::min(r.h, 40.0f);
        Rect check{r.x, r.y + (r.h - box) / 2, box, box};
        Color frame =
            tg->interactable ? Color{0.85f, 0.88f, 0.95f, 1} : Color{0.5f, 0.5f, 0.5f, 0.6f};
        rect(check, frame);
        rect({check.x + 3, check.y + 3, check.w - 6, check.h - 6}, {0.1f, 0.12f, 0.18f, 1});
        if (tg->is_on)
          rect({check.x + 8, check.y + 8, check.w - 16, check.h - 16}, {0.3f, 0.85f, 0.4f, 1});
      } else if (const auto* tc = dynamic_cast<const TouchControls*>(c)) {
        overlays_.push_back(tc);
      }
    }
  }
  // Must follow the walk, when the texts on screen carry this frame's number; earlier it would
  // drop layouts still in use.
  forget_unseen_texts(texts);
  // The thumbsticks float above everything else.
  for (const TouchControls* tc : overlays_)
    for (const Thumbstick& stick : tc->sticks) thumbstick(stick);
  if (vertices_.empty()) return;

  glViewport(0, 0, width, height);
  // Order alone decides what is on top, so depth is not tested. This and culling are left off at
  // the end; a later pass that needs them must enable them.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage does not drop: 0.5 over an opaque
  // pixel stays 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniform2f(u_screen_, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font_tex_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sprite_tex_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The buffer keeps its storage; it grows only for a fuller screen.
  if (vertices_.size() > vertex_capacity_) {
    // Twice the need leaves room for growth: 3000 vertices reserve 6000, and 100 reserve the
    // minimum of 4096.
    vertex_capacity_ = std::max<std::size_t>(2 * vertices_.size(), 4096);
    ++work_.buffer_growths;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_capacity_ * sizeof(Vertex)),
                 nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  for (const Run& run : runs_) {
    const unsigned bit = 1u << run.mode;
    // Counts the first draw in each mode, once in the renderer's life.
    if ((drawn_modes_ & bit) == 0) {
      drawn_modes_ |= bit;
      ++work_.first_draws;
    }
    glUniform1i(u_mode_, run.mode);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
}

}  // namespace vx::client
