#include "app/client/game_view.hpp"

#include "app/client/render_quality.hpp"
#include "platform/quality.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace vx::client {

bool GameView::init(bool es, const std::string& font_directory,
                    std::unique_ptr<SpriteAtlas> sprites, std::string& error) {
  if (!font_.load(font_directory, error)) return false;
  sprites_ = std::move(sprites);
  if (!scene_.init(es, error) || !ui_.init(es, font_, *sprites_, error) ||
      !target_.init(es, error)) {
    error = "the renderer's shaders do not build on this OpenGL: " + error;
    return false;
  }
  font_.release_pixels();
  sprites_->release_pixels();
  return true;
}

void GameView::prepare_levels(const QualitySettings& levels) {
  scene_.prepare_levels(levels);
  target_.keep(static_cast<std::size_t>(levels.count()));
}

void GameView::warm_up(const QualitySettings& levels, int width, int height) {
  // Small views: what the driver compiles depends on the drawing state, not
  // on how many pixels are drawn, so a few serve and keep start-up short.
  Camera view, map;
  view.viewport = {0, 0, 0.1f, 0.1f};
  map.orthographic = true;
  map.viewport = {0.9f, 0, 0.1f, 0.1f};
  SceneFrame frame;
  frame.cameras.push_back({&view, {0, 0, 0}, Quat{}});
  frame.cameras.push_back({&map, {0, 0, 0}, Quat{}});
  for (int k = 0; k < SceneRenderer::kMeshKinds; ++k)
    for (bool blended : {false, true}) {
      DrawItem item;
      item.model = Mat4::translation({static_cast<float>(k) - 2.5f, blended ? 1.0f : -1.0f, 6});
      item.color = {1, 1, 1, blended ? 0.5f : 1.0f};
      item.mesh = static_cast<MeshRenderer::Mesh>(k);
      item.emissive = blended;
      item.blended = blended;
      frame.items.push_back(item);
    }
  for (const QualityLevel& level : levels.levels()) {
    const RenderQuality q = render_quality(level);
    scene_.set_segments(q.segments);
    target_.prepare(width, height, q);
    target_.bind();
    scene_.draw(frame, target_.width(), target_.height(),
                {0, 0, static_cast<float>(target_.width()), static_cast<float>(target_.height())});
    target_.present();
  }
  // Whatever the driver does on a first draw is done now, not in a frame.
  glFinish();
  warmed_up_ = true;
}

void GameView::frame_shown(const QualitySettings& levels, int width, int height) {
  if (!warmed_up_) warm_up(levels, width, height);
}

DrawWork GameView::work() const {
  DrawWork work;
  scene_.add_work(work);
  ui_.add_work(work);
  target_.add_work(work);
  return work;
}

void GameView::collect(World& world) { collect_scene(world, frame_); }

void GameView::draw(World& world, int width, int height, float window_share) {
  QualitySettings& levels = world.quality();
  RenderQuality q = render_quality(levels.current());
  q.resolution_scale /= window_share;
  // Anti-aliasing changes only when the level asks for costly changes at
  // once; otherwise the samples in use stay.
  if (msaa_ < 0 || levels.expensive_pending()) {
    msaa_ = q.msaa_samples;
    levels.clear_expensive_pending();
  }
  q.msaa_samples = msaa_;
  scene_.set_segments(q.segments);
  // The 3D views at the level's scale, then the UI at the window's size.
  target_.prepare(width, height, q);
  target_.bind();
  LayoutFit fit = LayoutFit::fit(target_.width(), target_.height());
  scene_.draw(frame_, target_.width(), target_.height(),
              {fit.x, fit.y, kReferenceWidth * fit.scale, kReferenceHeight * fit.scale});
  target_.present();
  ui_.draw(world, width, height);
}

}  // namespace vx::client
