#pragma once
// Everything a window shows of the game, whatever makes the window: the 3D
// views at the quality level's scale and anti-aliasing, then the UI at the
// window's size, from the scene the world holds this frame. A shell makes
// the OpenGL (ES) context current, calls `init` once, `prepare_levels` once
// the application has set its quality levels, `collect` then `draw` each
// frame, and `frame_shown` once each frame is on the screen.

#include <memory>
#include <string>

#include "app/client/font_atlas.hpp"
#include "app/client/render_target.hpp"
#include "app/client/scene_collector.hpp"
#include "app/client/scene_renderer.hpp"
#include "app/client/sprite_atlas.hpp"
#include "app/client/ui_renderer.hpp"

namespace vx {
class QualitySettings;
class World;
}  // namespace vx

namespace vx::client {

class GameView {
 public:
  // `es`: the context is OpenGL ES 3.0 (or WebGL 2). False with a message
  // when a font is missing or the shaders do not build. The atlases' pixels
  // are let go once they are on the GPU.
  bool init(bool es, const std::string& font_directory, std::unique_ptr<SpriteAtlas> sprites,
            std::string& error);
  // Builds the meshes of every quality level, so that a change of level
  // costs no frame.
  void prepare_levels(const QualitySettings& levels);
  // Draws a small scene of every mesh kind, opaque and see-through, through
  // a perspective and a small-map camera into every level's buffers for a
  // window of `width` x `height` pixels, and presents each: the buffers of
  // every level are made and kept, and the driver has compiled whatever it
  // compiles on a first draw, before the first frame of a battle. Leaves
  // the window's framebuffer bound and nothing on the screen that a frame
  // does not draw over.
  void warm_up(const QualitySettings& levels, int width, int height);
  // Told once a frame is on the screen, with the window's size for the
  // frames to come: after the first, warms up. Not before that frame,
  // which would keep the window empty longer, and long before a battle.
  // A window that changes size later gets the buffers of its new size as
  // each level is first drawn at it.
  void frame_shown(const QualitySettings& levels, int width, int height);
  bool warmed_up() const { return warmed_up_; }
  // The scene the world holds this frame.
  void collect(World& world);
  // The collected scene and the UI into the default framebuffer of `width`
  // x `height` pixels. `window_share`: the part of the level's resolution
  // scale the window's size already holds (a browser canvas drawn with fewer
  // pixels than the screen has); the 3D views scale by the rest.
  void draw(World& world, int width, int height, float window_share = 1);
  const SceneFrame& frame() const { return frame_; }
  const SceneRenderer& scene() const { return scene_; }
  const RenderTarget& target() const { return target_; }
  // The first-time work of all the renderers so far.
  DrawWork work() const;

 private:
  FontAtlas font_;
  std::unique_ptr<SpriteAtlas> sprites_;
  SceneRenderer scene_;
  UiRenderer ui_;
  RenderTarget target_;
  SceneFrame frame_;
  int msaa_ = -1;  // the samples in use; changes wait for an expensive reset
  bool warmed_up_ = false;
};

}  // namespace vx::client
