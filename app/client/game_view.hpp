#pragma once
// Everything a window shows of the game, whatever makes the window: the 3D
// views at the quality level's scale and anti-aliasing, then the UI at the
// window's size, from the scene the world holds this frame. A shell makes
// the OpenGL (ES) context current, calls `init` once and `draw` each frame.

#include <memory>
#include <string>

#include "app/client/font_atlas.hpp"
#include "app/client/render_target.hpp"
#include "app/client/scene_collector.hpp"
#include "app/client/scene_renderer.hpp"
#include "app/client/sprite_atlas.hpp"
#include "app/client/ui_renderer.hpp"

namespace vx {
class World;
}

namespace vx::client {

class GameView {
 public:
  // `es`: the context is OpenGL ES 3.0 (or WebGL 2). False with a message
  // when a font is missing or the shaders do not build.
  bool init(bool es, const std::string& font_directory, std::string& error);
  // Into the default framebuffer of `width` x `height` pixels.
  void draw(World& world, int width, int height);
  const SceneFrame& frame() const { return frame_; }

 private:
  FontAtlas font_;
  std::unique_ptr<SpriteAtlas> sprites_;
  SceneRenderer scene_;
  UiRenderer ui_;
  RenderTarget target_;
  SceneFrame frame_;
  int msaa_ = -1;  // the samples in use; changes wait for an expensive reset
};

}  // namespace vx::client
