// The renderer's view of the scene, without OpenGL: procedural meshes,
// poses from the animation parameters, and what the collector lists.
#include <gtest/gtest.h>

#include <cmath>

#include "app/client/mesh_builder.hpp"
#include "app/client/pose.hpp"
#include "app/client/render_quality.hpp"
#include "app/client/scene_collector.hpp"
#include "platform/animator.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx::desktop {
namespace {

using Mesh = MeshRenderer::Mesh;

// Six times the signed volume enclosed by the triangles: positive when
// every face winds counter-clockwise seen from outside.
float signed_volume(const client::MeshData& m) {
  // Each triangle forms a tetrahedron with the origin, and dot(a, cross(b, c)) is six times its
  // signed volume. Over a closed surface the parts outside the shape cancel, so the sum does not
  // depend on where the origin lies.
  float v = 0;
  // Adding 2 on the left instead of subtracting it from the unsigned size keeps an empty index
  // list from wrapping around.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
         c = m.positions[m.indices[i + 2]];
    v += dot(a, cross(b, c));
  }
  return v;
}

TEST(DesktopMeshes, ClosedShapesFitTheUnitBoxAndFaceOutward) {
  const float pi = 3.14159265f;
  struct Case {
    Mesh kind;
    // For example, a sphere of radius 0.5 holds 4/3 * pi * 0.125 = pi / 6.
    float volume;  // exact volume of the smooth shape in the unit box
  } cases[] = {
      {Mesh::box, 1.0f},
      {Mesh::sphere, pi / 6},
      {Mesh::cylinder, pi / 4},
      {Mesh::cone, pi / 12},
      // Two quarter-height caps of radius 0.5 (an ellipsoid) and a half-height tube.
      {Mesh::capsule, pi * 0.25f * 0.5f + 4.0f / 3 * pi * 0.5f * 0.5f * 0.25f},
  };
  for (const Case& c : cases)
    for (int segments : {8, 14, 32}) {
      client::MeshData m = client::build_mesh(c.kind, segments);
      ASSERT_FALSE(m.indices.empty());
      ASSERT_EQ(m.indices.size() % 3, 0u);
      for (const Vec3& p : m.positions) {
        EXPECT_LE(std::fabs(p.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.y), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.z), 0.5f + 1e-5f);
      }
      // A mesh wound inside out gives a negative volume, so the lower bound checks the winding
      // too. It is looser for 8 segments because an octagon covers only about 90% of its circle,
      // against about 97% for 14 sides.
      float volume = signed_volume(m) / 6;
      // Faceted shapes hold a little less than the smooth ones.
      EXPECT_GT(volume, c.volume * (segments >= 14 ? 0.9f : 0.75f))
          << static_cast<int>(c.kind) << " at " << segments;
      EXPECT_LE(volume, c.volume * 1.001f) << static_cast<int>(c.kind);
    }
}

TEST(DesktopMeshes, TessellationFollowsTheQualityLevel) {
  QualitySettings levels;
  std::size_t previous = 0;
  for (int level = 0; level < levels.count(); ++level) {
    levels.set_level(level, true);
    client::RenderQuality q = client::render_quality(levels.current());
    EXPECT_EQ(q.resolution_scale, levels.current().resolution_scale);
    const int aa = levels.current().antialiasing;
    // A level of 2 or more is a sample count, 1 asks for smoothed edges instead, and 0 leaves both
    // off.
    EXPECT_EQ(q.msaa_samples, aa >= 2 ? aa : 0);
    EXPECT_EQ(q.smooth_edges, aa == 1);
    std::size_t triangles = client::build_mesh(Mesh::sphere, q.segments).indices.size();
    // Neighbouring levels may share a tessellation. The comparison of the last level with the
    // first, after the loop, is what rules out a constant one.
    EXPECT_GE(triangles, previous) << "level " << level;
    previous = triangles;
  }
  EXPECT_GT(previous,
            client::build_mesh(Mesh::sphere, client::render_quality(levels.levels()[0]).segments)
                .indices.size());
}

// Fixture with one animated object in a world that is not stepped. Tests set bools and triggers at
// the current time and use at() to look ahead along the resulting pose.
class DesktopPoses : public ::testing::Test {
 protected:
  client::Pose at(double seconds_after) {
    client::PoseInput in;
    in.time = world.time().time + seconds_after;
    return client::derive_pose(anim, in);
  }
  World world{1};
  // Declared after world because members are initialised in order and this reference comes from an
  // object the world creates.
  Animator& anim = world.create("Figure").add<Animator>();
};

TEST_F(DesktopPoses, BoolsAndTriggersChooseThePose) {
  EXPECT_EQ(at(0).kind, client::PoseKind::idle);
  anim.set_bool("IsWalking", true);
  EXPECT_EQ(at(0.1).kind, client::PoseKind::walk);
  EXPECT_NE(at(0.1).leg_swing, at(0.3).leg_swing) << "legs move while walking";
  // IsWalking is still set, so walking back has to win over walking.
  anim.set_bool("IsWalkBack", true);
  EXPECT_EQ(at(0.1).kind, client::PoseKind::walk_back);
  anim.set_bool("IsWalking", false);
  // IsWalkBack stays set from above, so shooting has to win over it.
  anim.set_bool("IsShooting", true);
  EXPECT_EQ(at(0.1).kind, client::PoseKind::shoot);
  EXPECT_GT(at(0.1).arm_raise, 45);

  struct Case {
    const char* trigger;
    client::PoseKind kind;
    double lasts;  // the pose is over after this long
  } cases[] = {
      {"Jump", client::PoseKind::jump, 0.9},         {"RollForward", client::PoseKind::roll, 0.8},
      {"RollBackward", client::PoseKind::roll, 0.8}, {"LoadGun", client::PoseKind::reload, 1.0},
      {"Won", client::PoseKind::celebrate, 1.6},     {"Won2", client::PoseKind::celebrate, 1.6}};
  for (const Case& c : cases) {
    // The clock stands still, so these triggers all fall on the same moment and the one set last
    // must decide.
    anim.set_trigger(c.trigger);
    EXPECT_EQ(at(0.2).kind, c.kind) << c.trigger;
    // IsShooting is still set, so the figure returns to shooting and not to idle. At 0.81 s after
    // RollForward the earlier Jump, 0.9 s long, would still be running, but it must not come back.
    EXPECT_EQ(at(c.lasts + 0.01).kind, client::PoseKind::shoot) << c.trigger << " ends";
  }
  anim.set_trigger("Jump");
  // 0.45 s is the middle of the 0.9 s jump.
  EXPECT_GT(at(0.45).offset.y, 0.8f) << "a jump leaves the ground";
  anim.set_trigger("RollBackward");
  EXPECT_LT(at(0.4).turn_degrees.x, 0) << "a roll backwards turns the other way";
}

TEST_F(DesktopPoses, TheFallenStayDown) {
  struct Case {
    const char* trigger;
    int axis;  // 0 x, 2 z
  } cases[] = {{"Die", 0}, {"Die2", 2}, {"DieFront", 0}, {"DieBack", 0}};
  for (const Case& c : cases) {
    // A new world for each trigger: a fallen figure stays down, so a shared one would carry the
    // first fall into the later cases.
    World w{1};
    Animator& a = w.create("F").add<Animator>();
    a.set_trigger(c.trigger);
    client::PoseInput in;
    // Far beyond the 1.6 s of the longest pose in the test above, to show that a fall does not run
    // out.
    in.time = 5;
    client::Pose p = client::derive_pose(a, in);
    EXPECT_EQ(p.kind, client::PoseKind::die) << c.trigger;
    float turn = c.axis == 0 ? p.turn_degrees.x : p.turn_degrees.z;
    EXPECT_GT(std::fabs(turn), 80) << c.trigger << " lies on the ground";
    a.set_trigger("Won");  // nothing brings a fallen figure back
    EXPECT_EQ(client::derive_pose(a, in).kind, client::PoseKind::die) << c.trigger;
  }
}

TEST(DesktopPose, AShotJerksTheFigureBriefly) {
  World w{1};
  Animator& a = w.create("F").add<Animator>();
  client::PoseInput in;
  in.time = 1;
  // No bool or trigger is set, so the recent sound alone brings on the shooting pose; at one
  // second it no longer does.
  in.seconds_since_sound = 0.05;
  client::Pose recoil = client::derive_pose(a, in);
  EXPECT_EQ(recoil.kind, client::PoseKind::shoot);
  EXPECT_LT(recoil.offset.z, 0);
  in.seconds_since_sound = 1;
  EXPECT_EQ(client::derive_pose(a, in).kind, client::PoseKind::idle);
}

// Fixture that builds objects in a world, collects them into a frame and looks the draw items up
// by place. Tests collect into the same frame repeatedly, so each collection has to replace the
// previous list.
class DesktopCollector : public ::testing::Test {
 protected:
  MeshRenderer& mesh(Object& o, Color c = {0.5f, 0.5f, 0.5f, 1}) {
    auto& r = o.add<MeshRenderer>();
    r.material->color = c;
    return r;
  }
  // Finds the first item within a thousandth of a unit of the place, or nullptr. The pointer leads
  // into frame.items, so look it up again after each collection.
  const client::DrawItem* item_at(Vec3 p) {
    for (const client::DrawItem& i : frame.items)
      if (distance(i.model.translation_part(), p) < 1e-3f) return &i;
    return nullptr;
  }
  World world{1};
  client::SceneFrame frame;
};

TEST_F(DesktopCollector, OnlyActiveEnabledMeshesAreListed) {
  Object& a = world.create("A");
  mesh(a);
  Object& b = world.create("B");
  b.set_local_position({5, 0, 0});
  mesh(b);
  Object& parent = world.create("Parent");
  parent.set_local_position({0, 0, 9});
  Object& child = world.create("Child", &parent);
  child.set_local_position({1, 0, 0});
  mesh(child);
  Object& off = world.create("Off");
  mesh(off).enabled = false;

  client::collect_scene(world, frame);
  // A, B and the child: the parent has no mesh and Off is disabled.
  EXPECT_EQ(frame.items.size(), 3u);
  // The parent's (0, 0, 9) plus the child's own (1, 0, 0).
  EXPECT_NE(item_at({1, 0, 9}), nullptr) << "a child is drawn at its world place";
  parent.set_active(false);
  b.set_active(false);
  client::collect_scene(world, frame);
  // Only A is left, because switching off the parent hides its child as well.
  EXPECT_EQ(frame.items.size(), 1u);
}

TEST_F(DesktopCollector, CameraViewsInDepthOrder) {
  Object& far = world.create("Far");
  far.add<Camera>().depth = 0;
  Object& map = world.create("Map");
  map.set_local_position({20, 40, 20});
  map.add<Camera>().depth = 5;
  Object& close = world.create("Close");
  auto& c = close.add<Camera>();
  c.depth = 1;
  // Its depth of 1 would place it between the other two, so a disabled camera that slipped in
  // would show up in both the count and the order.
  c.enabled = false;
  client::collect_scene(world, frame);
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_EQ(&frame.cameras[0].camera->object(), &far);
  EXPECT_EQ(&frame.cameras[1].camera->object(), &map);
  EXPECT_EQ(frame.cameras[1].position, (Vec3{20, 40, 20}));
}

TEST_F(DesktopCollector, TintFadeAndShieldShapeTheColour) {
  Object& body = world.create("Body");
  auto& r = mesh(body, {0.8f, 0.6f, 0.4f, 1});
  Object& arm = world.create("Arm", &body);
  arm.set_local_position({1, 0, 0});
  auto& arm_r = mesh(arm, {0.1f, 0.9f, 0.1f, 1});
  arm_r.cloak_with_parent = true;

  client::collect_scene(world, frame);
  EXPECT_FALSE(item_at({0, 0, 0})->blended);
  EXPECT_EQ(item_at({1, 0, 0})->color.g, 0.9f) << "own colour without a cloak";

  // The cloak: a see-through material whose tint fades.
  auto cloak = std::make_shared<Material>();
  cloak->color = {0.6f, 0.8f, 1, 0.6f};
  cloak->transparent = true;
  cloak->tint = {0.5f, 0.5f, 0.5f, 1};
  r.material = cloak;
  client::collect_scene(world, frame);
  const client::DrawItem* b = item_at({0, 0, 0});
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->blended);
  // The material's red times the tint's: 0.6 * 0.5 = 0.3.
  EXPECT_FLOAT_EQ(b->color.r, 0.3f);
  // The tint's own alpha is 1, so the drop from 0.6 to 0.3 comes from its colour channels at 0.5.
  EXPECT_FLOAT_EQ(b->color.a, 0.3f) << "thinner as the tint fades";
  const client::DrawItem* a = item_at({1, 0, 0});
  ASSERT_NE(a, nullptr);
  // The cloak's green times the tint, 0.8 * 0.5 = 0.4, in place of the arm's own 0.9.
  EXPECT_FLOAT_EQ(a->color.g, 0.4f) << "the arm wears the body's cloak";

  // The scenery fader's fade.
  r.material = std::make_shared<Material>();
  // The cloak's material has just been replaced, so the fade alone must turn blending on and set
  // the alpha.
  r.fade = 0.3f;
  client::collect_scene(world, frame);
  EXPECT_TRUE(item_at({0, 0, 0})->blended);
  EXPECT_FLOAT_EQ(item_at({0, 0, 0})->color.a, 0.3f);

  // A shield that is off is not drawn; one switching on grows in.
  Object& shield = world.create("Shield");
  shield.set_local_position({0, 5, 0});
  auto& fx = shield.add<ShieldEffect>();
  mesh(shield, {0.3f, 0.6f, 1, 0.5f});
  world.step(1);
  client::collect_scene(world, frame);
  EXPECT_EQ(item_at({0, 5, 0}), nullptr);
  fx.set_on(true);
  world.step(fx.transition_seconds / 2);
  client::collect_scene(world, frame);
  ASSERT_NE(item_at({0, 5, 0}), nullptr);
  // Halfway through the transition the shield has half of its alpha: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(item_at({0, 5, 0})->color.a, 0.25f, 0.02f);
}

TEST_F(DesktopCollector, PosesMoveTheFigureAndSwingItsLimbs) {
  Object& fig = world.create("Figure");
  auto& anim = fig.add<Animator>();
  Object& leg = world.create("Leg", &fig);
  leg.set_local_position({0, 0.9f, 0});
  auto& leg_r = mesh(leg);
  leg_r.size = {0.2f, 0.8f, 0.2f};
  // Hangs the 0.8 tall box by its top end from the joint at height 0.9. With its centre on the
  // joint, a swing would turn the box without moving the translation that this test measures.
  leg_r.offset = {0, -0.4f, 0};
  leg_r.limb = MeshRenderer::Limb::left_leg;

  client::collect_scene(world, frame);
  // Copied by value because the next collection refills the items. The leg is the only mesh, so it
  // is item 0.
  Vec3 still = frame.items[0].model.translation_part();
  anim.set_bool("IsWalking", true);
  world.step(0.15);  // a quarter of a stride
  client::collect_scene(world, frame);
  Vec3 swung = frame.items[0].model.translation_part();
  EXPECT_GT(std::fabs(swung.z - still.z), 0.1f) << "the leg swings forward or back";
  EXPECT_LT(std::fabs(swung.x - still.x), 1e-4f);

  anim.set_trigger("Jump");
  // Close to the middle of the 0.9 s jump. IsWalking is still set, so the jump must win over the
  // walk.
  world.step(0.4);
  client::collect_scene(world, frame);
  EXPECT_GT(frame.items[0].model.translation_part().y, still.y + 0.5f) << "in the air";
}

}  // namespace
}  // namespace vx::desktop
