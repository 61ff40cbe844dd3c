#include "app/client/scene_collector.hpp"

#include <algorithm>

#include "app/client/pose.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx::client {
namespace {

struct Walk {
  World& world;
  SceneFrame& out;
  std::vector<MeshRenderer*>& renderers;
};

struct Inherited {
  Mat4 posed;  // parent's matrix with every pose above applied
  float alpha = 1;
  const Pose* pose = nullptr;
  const Material* see_through = nullptr;  // the cloak worn by a renderer above
};

Mat4 turn_about(Vec3 pivot, Vec3 degrees) {
  return Mat4::translation(pivot) * Mat4::rotation(Quat::euler(degrees)) *
         Mat4::translation(-pivot);
}

float limb_angle(const Pose& pose, MeshRenderer::Limb limb) {
  switch (limb) {
    case MeshRenderer::Limb::left_leg:
      return pose.leg_swing;
    case MeshRenderer::Limb::right_leg:
      return -pose.leg_swing;
    case MeshRenderer::Limb::left_arm:
      return pose.arm_swing + pose.arm_raise;
    case MeshRenderer::Limb::right_arm:
      return -pose.arm_swing + pose.arm_raise;
    case MeshRenderer::Limb::none:
      break;
  }
  return 0;
}

Pose pose_of(const Object& o, const Animator& animator, const World& world) {
  PoseInput input;
  input.time = world.time().time;
  if (const auto* audio = o.get<AudioSource>(); audio != nullptr && audio->play_count() > 0)
    input.seconds_since_sound = world.time().unscaled_time - audio->started_at();
  return derive_pose(animator, input);
}

void visit(Walk& walk, Object& o, const Inherited& from) {
  if (!o.active_self()) return;
  Inherited here = from;
  Mat4 local = Mat4::trs(o.local_position(), o.local_rotation(), o.local_scale());
  Mat4 plain = from.posed * local;

  // Cameras follow the figure they sit on, not its poses.
  if (const auto* cam = o.get<Camera>(); cam != nullptr && cam->enabled)
    walk.out.cameras.push_back({cam, o.position(), o.rotation()});

  if (const auto* shield = o.get<ShieldEffect>()) {
    float level = shield->level();
    if (level <= 0) return;
    here.alpha *= level;
    plain = plain * Mat4::scale(Vec3{1, 1, 1} * (0.7f + 0.3f * level));
  }

  Pose own_pose;
  if (const auto* animator = o.get<Animator>()) {
    own_pose = pose_of(o, *animator, walk.world);
    plain = plain * Mat4::translation(own_pose.offset) *
            turn_about(own_pose.pivot, own_pose.turn_degrees);
    here.pose = &own_pose;
  }

  walk.renderers.clear();
  o.get_all<MeshRenderer>(walk.renderers);
  // A limb turns itself and what hangs from it about the top of its mesh.
  for (const MeshRenderer* r : walk.renderers)
    if (r->limb != MeshRenderer::Limb::none && here.pose != nullptr) {
      Vec3 top = r->offset + Vec3{0, r->size.y / 2, 0};
      // Turning about -x swings a hanging limb forward.
      plain = plain * turn_about(top, {-limb_angle(*here.pose, r->limb), 0, 0});
      break;
    }
  here.posed = plain;

  for (const MeshRenderer* r : walk.renderers) {
    if (!r->enabled || !r->material) continue;
    const Material& m =
        r->cloak_with_parent && from.see_through != nullptr ? *from.see_through : *r->material;
    if (m.transparent) here.see_through = &m;
    DrawItem item;
    item.model = plain * Mat4::translation(r->offset) * Mat4::scale(r->size);
    item.mesh = r->mesh;
    item.emissive = m.emissive;
    float alpha = m.color.a * m.tint.a * r->fade * here.alpha;
    // A see-through material (the cloak) also thins out as its tint fades.
    if (m.transparent) alpha *= std::max({m.tint.r, m.tint.g, m.tint.b});
    item.color = {m.color.r * m.tint.r, m.color.g * m.tint.g, m.color.b * m.tint.b, alpha};
    item.blended = m.transparent || alpha < 0.999f;
    if (alpha > 0.003f) walk.out.items.push_back(item);
  }

  for (Object* child : o.children()) visit(walk, *child, here);
}

}  // namespace

void collect_scene(World& world, SceneFrame& out) {
  out.clear();
  Walk walk{world, out, out.scratch};
  for (Object* o : world.objects())
    if (o->parent() == nullptr) visit(walk, *o, Inherited{});
  // By depth, keeping the order found among equals: an insertion sort, as
  // there are only a few cameras and it needs no buffer.
  auto& cams = out.cameras;
  for (std::size_t i = 1; i < cams.size(); ++i)
    for (std::size_t j = i; j > 0 && cams[j].camera->depth < cams[j - 1].camera->depth; --j)
      std::swap(cams[j], cams[j - 1]);
}

}  // namespace vx::client
