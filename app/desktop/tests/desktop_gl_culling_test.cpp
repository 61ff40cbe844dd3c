// A camera is sent only the meshes that may lie in its view: one wholly
// behind or beside it costs no vertex, one reaching into the view from
// outside still shows, however its model matrix scales it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "app/desktop/tests/offscreen_gl.hpp"
#include "platform/render.hpp"

namespace vx::desktop::testing {
namespace {

class DesktopCulling : public OffscreenGlSuite<320, 180> {
 protected:
  // Draws `items` through a camera at the origin looking along +z and
  // returns the triangles sent and the pixel in the middle of the window.
  struct Drawn {
    long long triangles = 0;
    std::array<std::uint8_t, 4> middle{};
  };
  Drawn draw(const std::vector<client::DrawItem>& items) {
    Camera camera;
    camera.background = {0, 0, 0, 1};
    client::SceneFrame frame;
    frame.items = items;
    frame.cameras.push_back({&camera, {0, 0, 0}, Quat{}});
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_->scene.draw(frame, gl_->width, gl_->height,
                    {0, 0, static_cast<float>(gl_->width), static_cast<float>(gl_->height)});
    glFinish();
    Drawn d;
    d.triangles = gl_->scene.triangles_drawn();
    glReadPixels(gl_->width / 2, gl_->height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, d.middle.data());
    return d;
  }

  static client::DrawItem box(Vec3 at, Vec3 size = {1, 1, 1}) {
    client::DrawItem item;
    item.model = client::Mat4::trs(at, Quat{}, size);
    item.color = {1, 0, 0, 1};
    item.mesh = MeshRenderer::Mesh::box;
    return item;
  }
};

TEST_F(DesktopCulling, OnlyWhatMayBeSeenIsSent) {
  const long long one_box = draw({box({0, 0, 5})}).triangles;
  ASSERT_GT(one_box, 0);
  struct Case {
    const char* what;
    client::DrawItem item;
    bool sent;
  } cases[] = {
      {"in front", box({0, 0, 5}), true},
      {"behind", box({0, 0, -5}), false},
      {"far to the side", box({60, 0, 5}), false},
      {"beyond the far plane", box({0, 0, 400}), false},
      // Its centre is far outside the view, but it is long enough to pass
      // through the middle of it.
      {"long, reaching into the view from the side", box({-30, 0, 8}, {70, 1, 1}), true},
      {"just past the edge, but wide", box({12, 0, 5}, {20, 1, 1}), true},
  };
  for (const Case& c : cases) {
    const Drawn d = draw({box({0, 0, 5}), c.item});
    EXPECT_EQ(d.triangles, c.sent ? 2 * one_box : one_box) << c.what;
  }
}

TEST_F(DesktopCulling, AMeshReachingIntoTheViewStillShows) {
  // Only the long box's end reaches the middle of the view.
  const Drawn d = draw({box({-30, 0, 5}, {70, 1, 1})});
  EXPECT_GT(d.middle[0], 100) << "the long box shows in the middle";
  const Drawn none = draw({box({-30, 0, 5})});
  EXPECT_EQ(none.middle[0], 0);
  EXPECT_EQ(none.triangles, 0);
}

}  // namespace
}  // namespace vx::desktop::testing
