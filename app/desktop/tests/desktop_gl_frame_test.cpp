// What a quality level change and a steady frame cost the front end: the
// buffers of every level are kept, every level's meshes exist once content is
// loaded.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "app/client/render_quality.hpp"
#include "app/client/render_target.hpp"
#include "app/desktop/tests/offscreen_gl.hpp"
#include "platform/quality.hpp"

namespace vx::desktop::testing {
namespace {

class DesktopLevels : public OffscreenGlSuite<320, 180> {};

std::array<std::uint8_t, 4> pixel_at_origin() {
  std::array<std::uint8_t, 4> px{};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

void clear_to(float r, float g, float b) {
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
}

// Going back to the level left last finds its buffers as they were left:
// nothing was released and made anew by the change.
TEST_F(DesktopLevels, ALevelChangeAndBackFindsTheBuffersAsTheyWereLeft) {
  client::RenderTarget target;
  ASSERT_TRUE(target.init(gl_->window.es(), gl_->error)) << gl_->error;
  client::RenderQuality low, high;
  low.resolution_scale = 0.5f;
  high.resolution_scale = 0.75f;
  target.prepare(gl_->width, gl_->height, low);
  target.bind();
  clear_to(1, 0, 0);
  target.prepare(gl_->width, gl_->height, high);
  target.bind();
  clear_to(0, 1, 0);
  target.prepare(gl_->width, gl_->height, low);
  target.bind();
  EXPECT_EQ(pixel_at_origin()[0], 255) << "the low level's image is still there";
  target.prepare(gl_->width, gl_->height, high);
  target.bind();
  EXPECT_EQ(pixel_at_origin()[1], 255) << "the high level's image is still there";
  EXPECT_EQ(target.kept(), 2u);
  // A third level lets go of the buffers used longest ago.
  client::RenderQuality third;
  third.resolution_scale = 0.6f;
  target.prepare(gl_->width, gl_->height, third);
  EXPECT_EQ(target.kept(), 2u);
  target.prepare(gl_->width, gl_->height, high);
  target.bind();
  EXPECT_EQ(pixel_at_origin()[1], 255) << "the level left last keeps its image";
  // Another window size makes the old sizes useless.
  target.prepare(gl_->width / 2, gl_->height / 2, low);
  EXPECT_EQ(target.kept(), 1u);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::uint8_t window_red_at(int x, int y) {
  std::array<std::uint8_t, 4> px{};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px[0];
}

// The top level's anti-aliasing is done as the image is brought to the
// window: a hard edge, upright or lying, comes out with a blended pixel
// beside it, flat colour stays as it was. A scaled image presented after a
// smoothed one stays crisp: the smoothing's filter is not left behind.
TEST_F(DesktopLevels, TheSmoothingPassBlendsEdgesAndLeavesFlatColour) {
  client::RenderTarget target;
  ASSERT_TRUE(target.init(gl_->window.es(), gl_->error)) << gl_->error;
  struct Case {
    bool smooth;
    float scale;
    bool upright;  // the edge runs up the middle, else across it
    bool blended;
  } cases[] = {{false, 1.0f, true, false},
               {true, 1.0f, true, true},
               {true, 1.0f, false, true},
               {false, 0.5f, true, false},
               {false, 0.5f, false, false}};
  for (const Case& c : cases) {
    client::RenderQuality q;
    q.smooth_edges = c.smooth;
    q.resolution_scale = c.scale;
    target.prepare(gl_->width, gl_->height, q);
    target.bind();
    glViewport(0, 0, target.width(), target.height());
    clear_to(0, 0, 0);
    // White beyond the middle.
    glEnable(GL_SCISSOR_TEST);
    if (c.upright)
      glScissor(target.width() / 2, 0, target.width(), target.height());
    else
      glScissor(0, target.height() / 2, target.width(), target.height());
    clear_to(1, 1, 1);
    glDisable(GL_SCISSOR_TEST);
    target.present();
    glFinish();
    const int length = c.upright ? gl_->width : gl_->height;
    auto red = [&](int along) {
      return c.upright ? window_red_at(along, gl_->height / 3)
                       : window_red_at(gl_->width / 3, along);
    };
    const int edge = length / 2;
    const std::uint8_t before = red(edge - 1), after = red(edge);
    EXPECT_EQ(red(10), 0) << "flat black stays";
    EXPECT_EQ(red(length - 10), 255) << "flat white stays";
    const bool blended = (before > 0 && before < 255) || (after > 0 && after < 255);
    EXPECT_EQ(blended, c.blended) << "smoothing " << c.smooth << " at scale " << c.scale
                                  << (c.upright ? ", upright: " : ", lying: ") << int(before) << " "
                                  << int(after);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(DesktopLevels, EveryLevelsMeshesAreBuiltWhenTheLevelsAreKnown) {
  QualitySettings levels;
  gl_->scene.prepare_levels(levels);
  const std::size_t built = gl_->scene.tessellations();
  EXPECT_GE(built, 2u);
  for (int lod = 0; lod <= 2; ++lod)
    for (int level = 0; level < levels.count(); ++level) {
      levels.set_level(level, true);
      levels.set_max_lod(lod);
      gl_->scene.set_segments(client::render_quality(levels.current()).segments);
    }
  EXPECT_EQ(gl_->scene.tessellations(), built) << "no level change builds a mesh";
}

}  // namespace
}  // namespace vx::desktop::testing
