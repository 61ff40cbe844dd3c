#pragma once
// A window on SDL's offscreen driver with the renderers ready, for tests
// that draw a scene and look at the pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/client/font_atlas.hpp"
#include "app/client/scene_collector.hpp"
#include "app/client/scene_renderer.hpp"
#include "app/client/sprite_atlas.hpp"
#include "app/client/ui_renderer.hpp"
#include "app/desktop/screenshot.hpp"
#include "app/desktop/window.hpp"

namespace vx::desktop::testing {

struct OffscreenGl {
  Window window;
  client::FontAtlas font;
  std::unique_ptr<client::SpriteAtlas> sprites;
  client::SceneRenderer scene;
  client::UiRenderer ui;
  client::SceneFrame frame;
  std::string error;
  int width = 0, height = 0;

  bool open(int w, int h) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig config;
    config.width = w;
    config.height = h;
    config.vsync = false;
    if (!font.load(client::FontAtlas::default_directory(), error)) return false;
    sprites = std::make_unique<client::SpriteAtlas>();
    if (!window.open(config, error)) return false;
    window.drawable_size(width, height);
    return scene.init(window.es(), error) && ui.init(window.es(), font, *sprites, error);
  }

  // Draws the world's views and UI and reads the window back.
  client::RgbaImage draw(World& world) {
    client::collect_scene(world, frame);
    client::LayoutFit fit = client::LayoutFit::fit(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    scene.draw(frame, width, height,
               {fit.x, fit.y, kReferenceWidth * fit.scale, kReferenceHeight * fit.scale});
    ui.draw(world, width, height);
    glFinish();
    return read_window_pixels(width, height);
  }
};

// A window of `Width` x `Height` shared by a whole suite: a context costs
// more than most of its tests. Each test stops at once, saying why, when
// there is none.
template <int Width, int Height>
class OffscreenGlSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gl_ = new OffscreenGl;
    if (!gl_->open(Width, Height)) {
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

  static inline OffscreenGl* gl_ = nullptr;
  static inline std::string open_error_;
};

// Where a test keeps a picture for a person to look at; beside the test
// when the output folder cannot be made.
inline std::string output_path(const std::string& name) {
  const std::string dir = VX_TEST_OUTPUT_DIR;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return name;
  return dir + "/" + name;
}

}  // namespace vx::desktop::testing
