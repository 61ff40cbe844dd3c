// The scenery fader is stepped by the world's frame, so a headless run fades
// what stands between a camera and its trooper exactly as a drawn one does.
#include <gtest/gtest.h>

#include <vector>

#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Members are initialised in the order they are declared, so the world must stay first and each
// object must come before the component added to it. A reference here dangles once its object is
// destroyed.
struct FaderScene {
  World world{1};
  Object& camera = world.create("Camera");
  SceneryFader& fader = camera.add<SceneryFader>();
  Object& trooper = world.create("Trooper");
  Object& wall = world.create("Wall");
  MeshRenderer& wall_mesh = wall.add<MeshRenderer>();

  FaderScene() {
    camera.set_local_position({0, 1, -10});
    fader.target = ObjectRef(trooper);
    wall.set_local_position({0, 1, -5});
    // Four wide and centred on x = 0, the wall spans x from -2 to 2 and blocks the view. Moved to
    // x = 8 it spans 6 to 10 and is clear of it.
    wall_mesh.size = {4, 3, 1};
    wall_mesh.set_fadeable(true);
  }
};

TEST(SceneryFaderTest, AFrameFadesWhatStandsInTheWayAndRestoresWhatNoLongerDoes) {
  FaderScene s;
  s.world.step(kFrame);
  EXPECT_FLOAT_EQ(s.wall_mesh.fade, s.fader.faded_alpha) << "the wall hides the trooper";
  s.wall.set_local_position({8, 1, -5});
  s.world.step(kFrame);
  EXPECT_EQ(s.wall_mesh.fade, 1) << "out of the line of sight the wall is opaque again";
  s.wall.set_local_position({0, 1, -5});
  s.world.step(kFrame);
  s.fader.enabled = false;
  // The step before faded the wall again. A fade of 1 at the end therefore needs both this call to
  // undo it and the next step not to apply the disabled fader.
  s.fader.restore_faded();
  s.world.step(kFrame);
  EXPECT_EQ(s.wall_mesh.fade, 1) << "a disabled fader is not applied";
}

// Each case switches off one condition and leaves the wall in the way, so a fade of 1 can be put
// down to that condition alone.
TEST(SceneryFaderTest, OnlyEnabledFadersOfActiveObjectsFadeAndOnlyFadeableScenery) {
  struct Case {
    const char* what;
    bool fader_enabled, camera_active, fadeable;
  } cases[] = {
      {"a disabled fader", false, true, true},
      {"a fader on an inactive camera", true, false, true},
      {"scenery not named fadeable", true, true, false},
  };
  for (const Case& c : cases) {
    FaderScene s;
    s.fader.enabled = c.fader_enabled;
    s.camera.set_active(c.camera_active);
    s.wall_mesh.set_fadeable(c.fadeable);
    s.world.step(kFrame);
    EXPECT_EQ(s.wall_mesh.fade, 1) << c.what;
  }
}

TEST(SceneryFaderTest, AFaderLeavesTheFrameWithItsObject) {
  FaderScene s;
  Object& second = s.world.create("SecondCamera");
  second.set_local_position({0, 1, -10});
  second.add<SceneryFader>().target = ObjectRef(s.trooper);
  s.world.destroy(s.camera);
  s.world.step(kFrame);  // must not reach the destroyed fader
  // The alpha is written as a number because s.fader went with the destroyed camera and must not
  // be read any more.
  EXPECT_FLOAT_EQ(s.wall_mesh.fade, 0.3f) << "the other camera's fader still works";
}

TEST(SceneryFaderTest, RenderersThatComeAndGoLeaveTheOthersFadeable) {
  FaderScene s;
  std::vector<Object*> shots;
  for (int i = 0; i < 5; ++i) {
    Object& shot = s.world.create("Shot");
    shot.add<MeshRenderer>();
    shots.push_back(&shot);
  }
  Object& near_wall = s.world.create("NearWall");
  near_wall.set_local_position({0, 1, -8});
  auto& near_mesh = near_wall.add<MeshRenderer>();
  near_mesh.size = {4, 3, 1};
  near_mesh.set_fadeable(true);
  // The first renderers made leave: the later ones take their places.
  s.world.destroy(s.wall);
  // Seven renderers were made: the wall's, five shots and the near wall's. Two leave, so five
  // remain, and the near wall's is the one still listed as fadeable.
  s.world.destroy(*shots[0]);
  s.world.step(kFrame);
  EXPECT_FLOAT_EQ(near_mesh.fade, s.fader.faded_alpha);
  EXPECT_EQ(s.world.renderers().size(), 5u);
  EXPECT_EQ(s.world.fadeable_renderers().size(), 1u);
}

TEST(SceneryFaderTest, SceneryNamedFadeableNoMoreTurnsOpaqueAndFadesAgainWhenNamedAgain) {
  FaderScene s;
  s.world.step(kFrame);
  ASSERT_FLOAT_EQ(s.wall_mesh.fade, s.fader.faded_alpha);
  s.wall_mesh.set_fadeable(false);
  s.world.step(kFrame);
  EXPECT_EQ(s.wall_mesh.fade, 1);
  s.wall_mesh.set_fadeable(true);
  s.wall_mesh.set_fadeable(true);  // named twice, listed once
  s.world.step(kFrame);
  EXPECT_FLOAT_EQ(s.wall_mesh.fade, s.fader.faded_alpha);
  EXPECT_EQ(s.world.fadeable_renderers().size(), 1u);
}

// The wall is 1 wide at x = 3, so it spans 2.5 to 3.5 at first. Moving the pivot or the offset by
// -3 centres it on x = 0, a width of 8 makes it span -1 to 7, and turning the pivot by 90 degrees
// swings it round to (0, 1, -8).
TEST(SceneryFaderTest, ABoxFollowsEveryChangeThatMovesItIntoTheLine) {
  // The wall hangs from a pivot, off the line from the camera to the
  // trooper; each change brings it into the line after a frame that saw it
  // out of it.
  struct Case {
    const char* what;
    void (*change)(Object& pivot, MeshRenderer& mesh);
  } cases[] = {
      {"the pivot moves",
       [](Object& pivot, MeshRenderer&) {
         Vec3 p = pivot.local_position();
         p.x -= 3;
         pivot.set_local_position(p);
       }},
      {"the pivot turns",
       [](Object& pivot, MeshRenderer&) { pivot.set_local_rotation(Quat::yaw(90)); }},
      {"the wall is widened by its scale",
       [](Object&, MeshRenderer& mesh) {
         mesh.object().set_local_scale({8, 1, 1});
       }},
      {"the mesh's offset moves",
       [](Object&, MeshRenderer& mesh) {
         mesh.offset = {-3, 0, 0};
       }},
      {"the mesh grows",
       [](Object&, MeshRenderer& mesh) {
         mesh.size = {8, 3, 1};
       }},
  };
  for (const Case& c : cases) {
    FaderScene s;
    Object& pivot = s.world.create("Pivot");
    pivot.set_local_position({0, 1, -5});
    s.wall.set_parent(&pivot);
    s.wall.set_local_position({3, 0, 0});
    s.wall_mesh.size = {1, 3, 1};
    // This frame has to come before the change: a box remembered from it and not refreshed would
    // leave the wall opaque in the next one.
    s.world.step(kFrame);
    ASSERT_EQ(s.wall_mesh.fade, 1) << c.what << ": off the line at first";
    c.change(pivot, s.wall_mesh);
    s.world.step(kFrame);
    EXPECT_FLOAT_EQ(s.wall_mesh.fade, s.fader.faded_alpha) << c.what;
  }
}

TEST(SceneryFaderTest, ATurnedWallFadesWhereverItsTurnedBoxMeetsTheLine) {
  // A long wall whose length is turned onto another axis reaches the line
  // from the camera to the trooper (x = 0, y = 1) only along that axis.
  struct Case {
    const char* what;
    Vec3 centre;
    Quat turn;
    bool fades;
  } cases[] = {
      {"turned across the line", {4, 1, -5}, Quat::euler(0, 90, 0), true},
      {"turned, just short of the line", {5.5f, 1, -5}, Quat::euler(0, 90, 0), false},
      {"tipped over into the line", {0, 4, -5}, Quat::euler(90, 0, 0), true},
      {"tipped, just above the line", {0, 6.5f, -5}, Quat::euler(90, 0, 0), false},
  };
  for (const Case& c : cases) {
    FaderScene s;
    // Half the length is 5. Turned from x = 4 the wall spans -1 to 9 and crosses x = 0, but from
    // 5.5 it begins at 0.5. Tipped from y = 4 it spans -1 to 9 and crosses y = 1, but from 6.5 it
    // begins at 1.5.
    s.wall_mesh.size = {1, 1, 10};
    s.wall.set_local_position(c.centre);
    s.wall.set_local_rotation(c.turn);
    s.world.step(kFrame);
    EXPECT_EQ(s.wall_mesh.fade, c.fades ? s.fader.faded_alpha : 1.0f) << c.what;
  }
}

TEST(SceneryFaderTest, OnlyAnObjectsFirstRendererIsItsScenery) {
  FaderScene s;
  // The first renderer is made unfadeable so that the second, just as large and also in the way,
  // is the only candidate left.
  s.wall_mesh.set_fadeable(false);
  auto& second = s.wall.add<MeshRenderer>();
  second.size = {4, 3, 1};
  second.set_fadeable(true);
  s.world.step(kFrame);
  EXPECT_EQ(second.fade, 1) << "a second renderer on the wall is not faded";
}

}  // namespace
}  // namespace vx
