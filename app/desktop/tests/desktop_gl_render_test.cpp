// Draws scenes through the real renderer on SDL's offscreen driver and
// looks at the pixels: the figures of the roster and the Drovak types,
// poses, the cloak, the small map's viewport, the UI widgets.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/desktop/tests/image_checks.hpp"
#include "app/desktop/tests/offscreen_gl.hpp"
#include "content/art/figures.hpp"
#include "content/art/looks.hpp"
#include "platform/animator.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx::desktop::testing {
namespace {

// Builds scenes in a World, draws them at 960 by 540 through the suite's offscreen context and
// measures colours in the picture. camera() keeps the place and rotation it sets, and project()
// uses them to find the pixel where a point of the world lands, so camera() has to come first.
// Tests then sample around those pixels instead of at fixed places. draw_and_save() also leaves
// each picture on disk to be looked at. The last test plays the whole application through its
// screens in the same way.
struct Projected {
  float x = 0, y = 0;
};

class DesktopRender : public OffscreenGlSuite<960, 540> {
 protected:
  // The rotation is read back from the object, so project() works with the value the camera really
  // holds. A second call would make project() follow the newer camera.
  Object& camera(Vec3 at, Vec3 euler, Color background = {0.45f, 0.6f, 0.75f, 1}) {
    Object& cam = world.create("Camera");
    cam.set_local_position(at);
    cam.set_local_rotation(Quat::euler(euler));
    cam.add<Camera>().background = background;
    cam_at_ = at;
    cam_rot_ = cam.local_rotation();
    return cam;
  }

  void ground(Color color = {0.35f, 0.45f, 0.3f, 1}) {
    Object& g = world.create("Ground");
    auto& m = g.add<MeshRenderer>();
    m.mesh = MeshRenderer::Mesh::plane;
    m.size = {80, 0.1f, 80};
    m.material->color = color;
  }

  // Goes the way of a vertex through the renderer: view, projection, division by w. The field of
  // view, near and far planes here have to agree with those the scene is drawn with, or the
  // samples slip off the figures. The depth row is left out because only the place in the picture
  // matters. The point must lie in front of the camera, where w is above zero.
  Projected project(Vec3 p) const {
    float aspect = static_cast<float>(gl_->width) / static_cast<float>(gl_->height);
    client::Mat4 vp =
        client::Mat4::perspective(60, aspect, 0.1f, 300) * client::Mat4::view(cam_at_, cam_rot_);
    float x = vp.at(0, 0) * p.x + vp.at(0, 1) * p.y + vp.at(0, 2) * p.z + vp.at(0, 3);
    float y = vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3);
    float w = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
    // The range -1 to 1 becomes pixels, with y turned over because rows count from the top: (0, 0)
    // lands at (480, 270), and a y of 1 at row 0.
    return {(x / w * 0.5f + 0.5f) * static_cast<float>(gl_->width),
            (1 - (y / w * 0.5f + 0.5f)) * static_cast<float>(gl_->height)};
  }

  client::RgbaImage draw_and_save(const std::string& name) {
    client::RgbaImage img = gl_->draw(world);
    std::string path = output_path(name);
    std::string error;
    // Not fatal, so the picture is still returned and checked when it cannot be saved.
    EXPECT_TRUE(save_png(img, path, error)) << error;
    std::printf("picture: %s\n", path.c_str());
    return img;
  }

  World world{1};
  Vec3 cam_at_;
  Quat cam_rot_;
};

TEST_F(DesktopRender, EightTroopersStandApartByTheirColours) {
  camera({0, 1.4f, -7.5f}, {4, 0, 0});
  ground();
  std::vector<Vec3> spots;
  for (int i = 0; i < 8; ++i) {
    Object& t = world.create("Trooper" + std::to_string(i));
    // The figures stand at x from -7 to 7 in steps of 2, evenly about the camera at x 0.
    t.set_local_position({-7 + 2.0f * static_cast<float>(i), 0, 0});
    // The camera has no yaw, so half a turn sets the figure facing against its view.
    t.set_local_rotation(Quat::yaw(180));
    t.add<Animator>();
    art::build_trooper_figure(t, i);
    spots.push_back(t.local_position() + Vec3{0, 1.2f, 0});
  }
  client::RgbaImage img = draw_and_save("troopers.png");
  // A corner above the figures gives the background colour that coverage is measured against.
  Rgb sky = pixel(img, 5, 5);
  std::vector<Rgb> torso;
  for (const Vec3& s : spots) {
    Projected p = project(s);
    auto x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    // A figure stands where it is placed: its torso hides the ground.
    EXPECT_GT(coverage(img, x - 4, y - 4, x + 4, y + 4, sky), 0.9f);
    // This patch is smaller than the one just checked, so less of the torso's edge mixes into its
    // mean.
    torso.push_back(mean(img, x - 3, y - 3, x + 3, y + 3));
  }
  // Each pair is compared once, 28 pairs for eight troopers.
  for (std::size_t a = 0; a < torso.size(); ++a)
    for (std::size_t b = a + 1; b < torso.size(); ++b)
      EXPECT_GT(distance(torso[a], torso[b]), 0.05f) << "troopers " << a << " and " << b;
}

TEST_F(DesktopRender, DrovakTypesHaveTheirOwnShapes) {
  camera({0, 2.0f, -6.5f}, {10, 0, 0});
  ground();
  std::vector<float> widths;
  for (int type = 1; type <= 4; ++type) {
    Object& d = world.create("Drovak" + std::to_string(type));
    d.set_local_position({-4.5f + 3.0f * static_cast<float>(type - 1), 0, 0});
    d.set_local_rotation(Quat::yaw(180));
    d.add<Animator>();
    art::build_drovak_figure(d, type);
  }
  client::RgbaImage img = draw_and_save("drovaks.png");
  Rgb sky = pixel(img, 5, 5);
  Rgb grass = pixel(img, 5, img.height - 5);
  // Each type covers a differently shaped part of its column.
  std::vector<std::vector<float>> profiles;
  for (int type = 1; type <= 4; ++type) {
    // Ground level and a height of 2.2 at the same x bound the column to be measured.
    Projected foot = project({-4.5f + 3.0f * static_cast<float>(type - 1), 0, 0});
    Projected head = project({-4.5f + 3.0f * static_cast<float>(type - 1), 2.2f, 0});
    std::vector<float> rows;
    const int bands = 6;
    for (int b = 0; b < bands; ++b) {
      // With the head at row 100 and the foot at row 220, band 0 covers rows 100 to 120 and band 5
      // rows 200 to 220.
      float y0 = head.y + (foot.y - head.y) * static_cast<float>(b) / bands;
      float y1 = head.y + (foot.y - head.y) * static_cast<float>(b + 1) / bands;
      int x = static_cast<int>(foot.x);
      // Bare ground differs from the sky but not from the grass, and bare sky the other way round.
      // The smaller value is therefore near zero where no figure stands.
      float c = std::min(
          coverage(img, x - 60, static_cast<int>(y0), x + 60, static_cast<int>(y1), sky),
          coverage(img, x - 60, static_cast<int>(y0), x + 60, static_cast<int>(y1), grass));
      rows.push_back(c);
    }
    profiles.push_back(rows);
  }
  for (std::size_t a = 0; a < profiles.size(); ++a) {
    float total = 0;
    for (float c : profiles[a]) total += c;
    EXPECT_GT(total, 0.3f) << "type " << a + 1 << " is not drawn";
    for (std::size_t b = a + 1; b < profiles.size(); ++b) {
      // The differences are summed band by band without sign, so shapes of equal total still tell
      // apart: 0.5 and 0 against 0 and 0.5 gives 1.
      float diff = 0;
      for (std::size_t r = 0; r < profiles[a].size(); ++r)
        diff += std::fabs(profiles[a][r] - profiles[b][r]);
      EXPECT_GT(diff, 0.3f) << "types " << a + 1 << " and " << b + 1 << " look alike";
    }
  }
}

}  // namespace
}  // namespace vx::desktop::testing

#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"

namespace vx::desktop::testing {
namespace {

// Every screen of the application as the renderer draws it: each shows a
// picture with its texts, not a blank.
TEST_F(DesktopRender, EveryScreenDrawsItsContent) {
  // These variables are static and outlive a test, so they are reset before the application starts
  // and again at the end.
  reset_the_variables();
  MemoryStore store;
  start_application(world, store);
  for (int i = 0; i < 90; ++i) world.step(1.0 / 60);
  Object* switcher = world.find("SceneController");
  ASSERT_NE(switcher, nullptr);
  auto* sc = switcher->get<SceneController>();
  struct Screen {
    const char* name;
    void (SceneController::*open)();
  } screens[] = {{"main", &SceneController::MainScene},
                 {"intro", &SceneController::IntroScene},
                 {"author", &SceneController::AuthorScene},
                 {"pregame", &SceneController::PregameScene},
                 {"game", &SceneController::GameScene}};
  TheVariables::guide = 0;  // straight into play
  for (const Screen& s : screens) {
    (sc->*s.open)();
    // Two seconds of play let the newly opened screen build and settle before it is drawn.
    for (int i = 0; i < 120; ++i) world.step(1.0 / 60);
    client::RgbaImage img = draw_and_save(std::string("screen-") + s.name + ".png");
    EXPECT_GT(colour_count(img), 20u) << s.name;
  }
  reset_the_variables();
}

}  // namespace
}  // namespace vx::desktop::testing
