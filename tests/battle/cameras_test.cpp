// The two views and the maps: the follow behaviour's placement and lag, the
// camera-swap button's requests and icon, the hand-over that the battle
// controller makes in its frame, the small map, and the large map freezing
// the battle. The last tests tap the real battle screen.
#include <gtest/gtest.h>

#include "battle/camera_follow.hpp"
#include "battle/change_camera.hpp"
#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "real_battle.hpp"
#include "state/battle_status.hpp"
#include "tests/battle/battle_rig.hpp"

namespace vx {
namespace {

using test::BattleRig;
using V = TheVariables;

// Offsets from the trooper to each camera. The far one stands 11 up and 8 along z; the map one is
// directly overhead.
constexpr Vec3 kFarExtra{0, 11, 8};
constexpr Vec3 kMapExtra{0, 30, 0};

void expect_near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The battle rig with what this concern adds to it: a follow behaviour on
// each camera and a camera-swap button.
struct CameraRig : BattleRig {
  // Null until open_and_place() has run, because the behaviours are attached to cameras that only
  // the opened screen provides.
  CameraFollow* far_follow = nullptr;
  CameraFollow* map_follow = nullptr;
  ChangeCamera* swap = nullptr;
  Image* eye = nullptr;

  // Opens the screen and lets the first trooper enter.
  void open_and_place() {
    // The behaviours go on after the screen is built but before any frame runs. The trooper enters
    // during the 15 frames at the end, and the cameras are placed from these offsets at that
    // moment, so they must be set by then.
    open();
    far_follow = &far->add<CameraFollow>();
    far_follow->extraX = kFarExtra.x;
    far_follow->extraY = kFarExtra.y;
    far_follow->extraZ = kFarExtra.z;
    map_follow = &map->add<CameraFollow>();
    map_follow->extraY = kMapExtra.y;
    // Set to 0 explicitly because the behaviour's default for z is 1.5; extraX already defaults to
    // 0 and is left alone.
    map_follow->extraZ = kMapExtra.z;
    // Well above the default of 1.75, so the map camera closes the gap to the trooper faster than
    // the far one.
    map_follow->smoothing = 5;
    Object& button = world.create("CameraBtn", screen);
    eye = &button.add<Image>();
    swap = &button.add<ChangeCamera>();
    // Assigned before the first frame so that the button can show the right icon as soon as it
    // starts.
    swap->eyeimage = Ref<Image>(eye);
    run(0.25);
  }
  // Each trooper brings its own close camera, so this is looked up anew. Null until a trooper has
  // entered.
  Object* near() const { return world.find_with_tag("cameraplayer"); }
};

// The three components that have to switch together when a view is entered or left.
struct ViewParts {
  bool camera, listener, fader;
};

// The object must carry all three components, since none of the lookups is checked for null.
ViewParts parts_of(const Object* o) {
  return {o->get<Camera>()->enabled, o->get<AudioListener>()->enabled,
          o->get<SceneryFader>()->enabled};
}

void expect_parts(const Object* o, bool on, const char* which) {
  ViewParts p = parts_of(o);
  EXPECT_EQ(p.camera, on) << which;
  EXPECT_EQ(p.listener, on) << which;
  EXPECT_EQ(p.fader, on) << which;
}

// A tall fadeable wall halfway between a camera and the trooper, faded by
// that camera's fader.
MeshRenderer& faded_wall(World& world, Object& camera, Object& trooper) {
  Object& wall = world.create("Wall");
  // Half the sum of both positions, raised slightly: with the far camera at the trooper plus (0,
  // 11, 8), the wall's centre is at the trooper plus (0, 6, 4), on the line of sight.
  wall.set_position((camera.position() + trooper.position() + Vec3{0, 1, 0}) * 0.5f);
  auto& mesh = wall.add<MeshRenderer>();
  mesh.size = {4, 4, 4};
  mesh.set_fadeable(true);
  auto* fader = camera.get<SceneryFader>();
  fader->target = ObjectRef(trooper);
  // The fader is switched on just for this call and then put back, so the helper leaves the view
  // state as it found it while the wall stays faded.
  bool was = fader->enabled;
  fader->enabled = true;
  fader->apply();
  fader->enabled = was;
  return mesh;
}

TEST(CameraFollowTest, AttachingJumpsToTheTrooperAtTheExtraOffsetKeepingTheRotation) {
  World world{3};
  Object& trooper = world.create("Trooper");
  trooper.tag = "Player";
  trooper.set_position({7, 0.1f, 30});
  Object& cam = world.create("Cam");
  // Starts far away, so that arriving at the goal in a single call can only be a jump and not a
  // slide.
  cam.set_position({-50, 3, -50});
  // An arbitrary turn whose only purpose is to be compared, component by component, after all the
  // following below.
  const Quat turned = Quat::euler(54, 180, 0);
  cam.set_local_rotation(turned);
  auto& follow = cam.add<CameraFollow>();
  EXPECT_FLOAT_EQ(follow.smoothing, 1.75f);
  EXPECT_FLOAT_EQ(follow.extraX, 0);
  EXPECT_FLOAT_EQ(follow.extraY, 1.3f);
  EXPECT_FLOAT_EQ(follow.extraZ, 1.5f);
  follow.extraX = 2;
  follow.AttachedToPlayer();
  EXPECT_EQ(follow.target.get(), &trooper);
  // The trooper's position plus the extras: 7 + 2, 0.1 + 1.3 and 30 + 1.5.
  expect_near(cam.position(), {9, 1.4f, 31.5f});
  expect_near(follow.offset, {2, 1.3f, 1.5f});

  // One fixed step covers smoothing x step of the remaining way.
  trooper.set_position({17, 0.1f, 30});
  // With the fixed step equal to the frame step, each world step makes one fixed step, which keeps
  // the arithmetic below exact.
  world.set_fixed_delta(0.02f);
  world.step(0.02);
  // The fraction is 0.035. The goal has moved from x 9 to x 19, so one step takes the camera to 9
  // + 10 x 0.035 = 9.35.
  const float t = 1.75f * 0.02f;
  expect_near(cam.position(), {9 + 10 * t, 1.4f, 31.5f});
  // Then it closes in on the goal and stays there.
  for (int i = 0; i < 1000; ++i) world.step(0.02);
  // Each step leaves 0.965 of the gap, so after a thousand steps only rounding is left, which the
  // wider tolerance absorbs.
  expect_near(cam.position(), {19, 1.4f, 31.5f}, 1e-3f);
  // Compared exactly, without tolerance, because following must move the camera and never write
  // its rotation.
  EXPECT_EQ(cam.local_rotation().x, turned.x);
  EXPECT_EQ(cam.local_rotation().y, turned.y);
  EXPECT_EQ(cam.local_rotation().w, turned.w);

  // A factor above 1 is clamped: the camera lands on the goal, never past it.
  follow.smoothing = 500;
  // The raw factor would be 500 x 0.02 = 10, which would overshoot tenfold; clamped to 1, it puts
  // the camera on (2, 1.4, 1.5).
  trooper.set_position({0, 0.1f, 0});
  world.step(0.02);
  expect_near(cam.position(), {2, 1.4f, 1.5f});
}

TEST(CameraFollowTest, WithoutATrooperTheCameraStaysWhereItIs) {
  World world{3};
  Object& cam = world.create("Cam");
  cam.set_position({1, 2, 3});
  auto& follow = cam.add<CameraFollow>();
  follow.AttachedToPlayer();
  // With no tagged trooper to find, attaching leaves the target empty and does not move the
  // camera.
  EXPECT_FALSE(follow.target);
  world.step(0.1);
  expect_near(cam.position(), {1, 2, 3});

  Object& trooper = world.create("Trooper");
  trooper.tag = "Player";
  follow.AttachedToPlayer();
  world.destroy(trooper);
  world.step(0.1);  // the trooper goes at the end of this frame
  // Read only after the frame that removes the trooper, since the camera may still have followed
  // it during that frame.
  const Vec3 left = cam.position();
  world.step(0.5);
  expect_near(cam.position(), left);
}

TEST(CameraFollowTest, BothCamerasJumpToAReplacementWithoutSliding) {
  CameraRig rig;
  rig.open_and_place();
  Object* first = rig.player();
  ASSERT_NE(first, nullptr);
  // The trooper enters at (15, 0.1, 24), and both cameras are already at their full offsets from
  // it.
  expect_near(rig.far->position(), Vec3{15, 0.1f, 24} + kFarExtra);
  expect_near(rig.map->position(), Vec3{15, 0.1f, 24} + kMapExtra);

  // The first trooper wanders off and the cameras trail it.
  first->set_position({35, 0.1f, 5});
  rig.run(5);
  const Vec3 far_before = rig.far->position();
  // The far camera heads for x 35 from x 15. Five seconds bring it very close, so 30 is a loose
  // bound that proves it has left the start.
  EXPECT_GT(far_before.x, 30);

  // Enough damage to bring the first trooper down, which makes the controller send in a
  // replacement.
  first->get<PlayerController>()->TakeDamage(500);
  rig.frame();
  ASSERT_EQ(V::status, battle_status::kReloadingPlayer);
  while (V::status != battle_status::kPlaying) rig.frame();
  // The loop above stops on the first frame back in play, so the cameras have had no time to slide
  // across from where the first trooper fell.
  Object* next = rig.player();
  ASSERT_NE(next, first);
  // In the very frame the replacement entered, before any fixed step.
  expect_near(rig.far->position(), next->position() + kFarExtra);
  expect_near(rig.map->position(), next->position() + kMapExtra);
  // The offset must still be the configured extras and not the distance that the lagging camera
  // happened to have.
  expect_near(rig.far_follow->offset, kFarExtra);
  EXPECT_EQ(rig.far_follow->target.get(), next);
  EXPECT_EQ(rig.map_follow->target.get(), next);
}

TEST(CameraViewTest, EachRequestEnablesOnlyTheLiveViewAndSizesTheSticks) {
  struct Case {
    int from;
    int request;
    int view;
  };
  // 11 asks for view 1, the far one, and 22 for view 2, the close one. The last two cases ask for
  // the view that is already live.
  const Case cases[] = {{2, 11, 1}, {1, 22, 2}, {1, 11, 1}, {2, 22, 2}};
  for (const Case& c : cases) {
    CameraRig rig;
    // Set after the rig is constructed, because its constructor resets this value, and before the
    // screen opens with it.
    V::livecamera = c.from;
    rig.open_and_place();
    Object* near = rig.near();
    ASSERT_NE(near, nullptr);
    Object* live = c.from == 1 ? rig.far : near;
    MeshRenderer& wall = faded_wall(rig.world, *live, *rig.player());
    ASSERT_LT(wall.fade, 1) << c.from;
    // Deliberately wrong sizes, so that the ones checked below can only have come from applying
    // the request.
    rig.controller->MoveThumbStick->set_background_size(1, 1);
    rig.controller->ShootThumbStick->set_background_size(1, 1);
    const std::uint32_t clicks = rig.effects->one_shot_count();

    V::livecamera = c.request;
    // The fade as the frame's hooks left it, before the frame fades anew
    // from the entering view, whose line of sight may cross the wall too.
    float given_back = 0;
    // The hook runs inside the step and writes to a local variable, so it is removed right after
    // the frame, before that variable goes out of scope.
    rig.world.on_frame_part = [&] { given_back = wall.fade; };
    rig.frame();
    rig.world.on_frame_part = nullptr;
    // The request code is replaced by the plain view number, which is what stops later frames from
    // applying it again.
    EXPECT_EQ(V::livecamera, c.view);
    expect_parts(rig.far, c.view == 1, "far");
    expect_parts(near, c.view == 2, "close");
    // Skipped when the requested view was already live, since then no view is left and nothing has
    // to be given back.
    if (live != (c.view == 1 ? rig.far : near)) {
      EXPECT_FLOAT_EQ(given_back, 1) << "the leaving view gives back what it faded";
    }
    EXPECT_EQ(rig.controller->MoveThumbStick->background_size, (Vec2{550, 550}));
    EXPECT_EQ(rig.controller->ShootThumbStick->background_size, (Vec2{200, 200}));
    // The click sounds even when the request names the live view.
    EXPECT_EQ(rig.effects->one_shot_count(), clicks + 1);
    EXPECT_EQ(rig.effects->one_shot(), "click");

    // Applied once: the next frames change nothing.
    rig.frame(3);
    EXPECT_EQ(rig.effects->one_shot_count(), clicks + 1);
  }
}

// The icon names the view that a press would lead to: "FarOut" while the close view is live and
// "CloseUp" while the far one is.
TEST(CameraViewTest, TheSwapButtonRequestsTheOtherViewAndNamesItOnItsIcon) {
  struct Case {
    int view;
    int presses;
    const char* icon_before;
    const char* icon_after;
    int request;
    int live;
  };
  // Only the value 1 turns into 22; the other values met here turn into 11. So from the close
  // view, 2 -> 11 and further presses in the same frame stay at 11, while from the far view a
  // second press takes back the first.
  const Case cases[] = {
      {2, 1, "FarOut", "CloseUp", 11, 1},
      {1, 1, "CloseUp", "FarOut", 22, 2},
      // Two presses in one frame from the far view: 1 -> 22 -> 11.
      {1, 2, "CloseUp", "CloseUp", 11, 1},
      {2, 2, "FarOut", "CloseUp", 11, 1},
      {2, 3, "FarOut", "CloseUp", 11, 1},
  };
  for (const Case& c : cases) {
    CameraRig rig;
    V::livecamera = c.view;
    rig.open_and_place();
    EXPECT_EQ(rig.eye->sprite, c.icon_before) << c.view << " " << c.presses;
    const std::uint32_t clicks = rig.effects->one_shot_count();
    for (int i = 0; i < c.presses; ++i) rig.swap->swapcamera();
    EXPECT_EQ(rig.eye->sprite, c.icon_after);
    // Still the raw request here; the controller turns it into the live view in the frame below.
    EXPECT_EQ(V::livecamera, c.request);
    rig.frame();
    EXPECT_EQ(V::livecamera, c.live);
    EXPECT_EQ(rig.effects->one_shot_count(), clicks + 1) << "one click per applied request";
    expect_parts(rig.far, c.live == 1, "far");
    expect_parts(rig.near(), c.live == 2, "close");
  }
}

TEST(CameraViewTest, ARequestMadeBeforeTheTrooperEntersIsAppliedToIt) {
  CameraRig rig;
  rig.open();
  rig.frame();
  V::livecamera = 2;
  // No icon image is assigned to this button, so the press below also has to work without one.
  auto& swap = rig.world.create("CameraBtn", rig.screen).add<ChangeCamera>();
  rig.frame();
  swap.swapcamera();  // the controller applies it at once, with no trooper yet
  rig.frame();
  EXPECT_EQ(V::livecamera, 1);
  // The trooper's camera arrives only now, and the controller has to bring it into line with the
  // view chosen earlier.
  rig.run(0.25);
  ASSERT_NE(rig.near(), nullptr);
  expect_parts(rig.far, true, "far");
  expect_parts(rig.near(), false, "close");
}

TEST(SmallMapTest, TheButtonHidesAndShowsTheCameraWithItsFrame) {
  CameraRig rig;
  rig.open_and_place();
  ASSERT_TRUE(rig.map->active_self());
  const std::uint32_t clicks = rig.effects->one_shot_count();
  // The same call toggles both ways, and the camera and its frame must change together or an empty
  // frame would be left on the screen.
  rig.controller->SmallMapControl();
  EXPECT_FALSE(rig.map->active_self());
  EXPECT_FALSE(rig.shell->active_self());
  rig.controller->SmallMapControl();
  EXPECT_TRUE(rig.map->active_self());
  EXPECT_TRUE(rig.shell->active_self());
  EXPECT_EQ(rig.effects->one_shot_count(), clicks + 2);
  // Hiding the small map is purely a display matter: neither the battle state nor the clock may
  // change.
  EXPECT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(rig.world.time_scale(), 1);
}

TEST(LargeMapTest, OpenFreezesTheBattleWithoutTouchingTheStatusAndCloseThawsIt) {
  CameraRig rig;
  rig.open_and_place();
  // Hiding it first is what makes the check after closing meaningful: the map comes back even
  // though it was not showing when the large one opened.
  rig.controller->SmallMapControl();  // hidden by the player beforehand
  const std::uint32_t clicks = rig.effects->one_shot_count();
  Object* trooper = rig.player();
  const Vec3 far_at = rig.far->position();

  rig.controller->OpenLargeMap();
  EXPECT_TRUE(rig.controller->largemap->active_self());
  EXPECT_FALSE(rig.map->active_self());
  EXPECT_FALSE(rig.shell->active_self());
  EXPECT_EQ(rig.world.time_scale(), 0);
  EXPECT_TRUE(rig.music->paused());
  EXPECT_EQ(rig.effects->one_shot_count(), clicks + 1);
  EXPECT_EQ(V::status, battle_status::kPlaying);

  // Game time stands still: delayed calls wait and nothing follows.
  const double time = rig.world.time().time;
  // Moves the trooper while time is frozen, giving the far camera something to chase that it must
  // ignore until the map is closed.
  trooper->set_position({30, 0.1f, 30});
  // Runs 600 frames, none of which may advance game time.
  rig.run(10);
  EXPECT_EQ(rig.world.time().time, time);
  // The pending call must be neither run nor dropped by the freeze.
  EXPECT_TRUE(rig.controller->is_invoking("Spawn"));
  expect_near(rig.far->position(), far_at);
  EXPECT_EQ(V::status, battle_status::kPlaying);

  rig.controller->CloseLargeMap();
  EXPECT_FALSE(rig.controller->largemap->active_self());
  EXPECT_TRUE(rig.map->active_self()) << "closing always shows the small map";
  EXPECT_TRUE(rig.shell->active_self());
  EXPECT_EQ(rig.world.time_scale(), 1);
  EXPECT_FALSE(rig.music->paused());
  EXPECT_EQ(rig.effects->one_shot_count(), clicks + 2);
  EXPECT_EQ(V::status, battle_status::kPlaying);
  rig.run(1);
  EXPECT_GT(rig.world.time().time, time);
  // The trooper now stands at x 30, so once time runs again the camera moves towards larger x.
  EXPECT_GT(rig.far->position().x, far_at.x);
}

TEST(LargeMapTest, ClosingOverAPausedBattleLeavesItPaused) {
  CameraRig rig;
  rig.open_and_place();
  rig.pause_button->PausingGame();
  // Pausing is a request that the controller applies in its next frame, hence the step before the
  // status is checked.
  rig.frame();
  ASSERT_EQ(V::status, battle_status::kPaused);
  rig.controller->OpenLargeMap();
  rig.controller->CloseLargeMap();
  EXPECT_FALSE(rig.controller->largemap->active_self());
  // The large map set the time scale to 0 as well, so closing it must check the status rather than
  // simply restart the clock. Otherwise the battle would run behind the pause popup.
  EXPECT_EQ(rig.world.time_scale(), 0);
  EXPECT_TRUE(rig.music->paused());
  EXPECT_FALSE(rig.map->active_self());
  EXPECT_TRUE(rig.popup->active_self());
  EXPECT_EQ(V::status, battle_status::kPaused);

  // Resuming by the popup's own button is what brings back the clock, the music and the small map.
  rig.play_control->StatusPlaying();
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(rig.world.time_scale(), 1);
  EXPECT_FALSE(rig.music->paused());
  EXPECT_TRUE(rig.map->active_self());
}

// The real battle screen, tapped.
class BattleScreenCamerasTest : public test::RealBattle {
 protected:
  BattleScreenCamerasTest() : RealBattle(5) {}
};

TEST_F(BattleScreenCamerasTest, TheSwapButtonSwitchesViewsAndItsIcon) {
  ASSERT_EQ(V::livecamera, 2);
  Object* far = world.find("FarCamera");
  // Kept across both taps, so the icon changes are seen on the same image.
  Image* eye = world.find("CameraBtn")->get<Image>();
  EXPECT_EQ(eye->sprite, "FarOut");
  tap("CameraBtn");
  EXPECT_EQ(V::livecamera, 1);
  EXPECT_EQ(eye->sprite, "CloseUp");
  expect_parts(far, true, "far");
  expect_parts(world.find_with_tag("cameraplayer"), false, "close");
  // The far camera stands over the trooper, looking at it.
  Object* trooper = world.find_with_tag("Player");
  Vec3 to_trooper = trooper->position() - far->position();
  // Both vectors have unit length, so a dot product above 0.99 means the camera points within
  // about 8 degrees of the trooper.
  EXPECT_GT(dot(to_trooper.normalized(), far->forward()), 0.99f);
  tap("CameraBtn");
  EXPECT_EQ(V::livecamera, 2);
  EXPECT_EQ(eye->sprite, "FarOut");
}

TEST_F(BattleScreenCamerasTest, TheLargeMapCoversTheControlsUntilItIsClosed) {
  Object* map_camera = world.find("MapCamera");
  // Taken before the map opens, so that the later tap lands on the bare screen position whatever
  // is covering it.
  const Vec2 pause_at = centre_of("PauseBtn");
  tap("LargeMapBtn");
  ASSERT_NE(world.find("LargeMap"), nullptr);
  EXPECT_EQ(world.time_scale(), 0);
  EXPECT_FALSE(map_camera->active_self());
  auto* big_view = world.find("LargeMapCamera")->get<Camera>();
  EXPECT_TRUE(big_view->orthographic);
  EXPECT_GT(big_view->depth, map_camera->get<Camera>()->depth);
  tap_at(pause_at);  // under the map: nothing happens
  // Had the tap gone through to the button beneath, the battle would be paused.
  EXPECT_EQ(V::status, battle_status::kPlaying);
  tap("CloseMapBtn");
  EXPECT_EQ(world.find("LargeMap"), nullptr);
  EXPECT_EQ(world.time_scale(), 1);
  EXPECT_TRUE(map_camera->active_self());
  tap("SmallMapBtn");
  // A lookup by name gives null for a hidden object, so the small map's camera still exists here
  // and the second tap shows it again.
  EXPECT_EQ(world.find("MapCamera"), nullptr);
  EXPECT_EQ(world.find("MapCameraShell"), nullptr);
  tap("SmallMapBtn");
  EXPECT_NE(world.find("MapCamera"), nullptr);
}

}  // namespace
}  // namespace vx
