#pragma once
// A window on SDL's offscreen driver with the renderers ready, for tests
// that draw a scene and look at the pixels.

#include <cstdlib>
#include <memory>
#include <string>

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

inline std::string output_path(const std::string& name) {
  std::string dir = VX_TEST_OUTPUT_DIR;
  std::string cmd = "mkdir -p '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) return name;
  return dir + "/" + name;
}

}  // namespace vx::desktop::testing
