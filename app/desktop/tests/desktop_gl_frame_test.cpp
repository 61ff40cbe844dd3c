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

class DesktopLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gl_ = new OffscreenGl;
    if (!gl_->open(320, 180)) {
      open_error_ = gl_->error;
      delete gl_;
      gl_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete gl_;
    gl_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(gl_, nullptr) << "no offscreen OpenGL: " << open_error_; }

  static OffscreenGl* gl_;
  static std::string open_error_;
};

OffscreenGl* DesktopLevels::gl_ = nullptr;
std::string DesktopLevels::open_error_;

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

// Going back to a level finds its buffers as they were left: nothing was
// released and made anew by the change.
TEST_F(DesktopLevels, ALevelChangeKeepsTheBuffersOfEverySizeAndSampleCount) {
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
  // Another window size makes the old sizes useless.
  target.prepare(gl_->width / 2, gl_->height / 2, low);
  EXPECT_EQ(target.kept(), 1u);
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
