#include "content/troopers.hpp"

#include <array>
#include <memory>
#include <string>

#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

using Mesh = MeshRenderer::Mesh;

// What sets one trooper apart from the others: its look and its designers'
// values. Speeds are in units per second of the far view's step (a 40 by 40
// ground is crossed in about ten seconds); fire rates in seconds per shot.
struct TrooperLook {
  const char* name;
  Color armour;
  Color visor;
  float build;  // shoulder width factor: heavy troopers are broader
  bool box_head;
  bool headset;
  float speed;
  float firerate;
};

const std::array<TrooperLook, 8> kLooks = {{
    {"Shreder", {0.25f, 0.4f, 0.7f, 1}, {0.2f, 0.9f, 1, 1}, 1.15f, true, false, 3.6f, 0.30f},
    {"Venom", {0.7f, 0.25f, 0.3f, 1}, {1, 0.6f, 0.2f, 1}, 0.9f, false, true, 4.2f, 0.26f},
    {"Mamba", {0.3f, 0.55f, 0.3f, 1}, {0.6f, 1, 0.4f, 1}, 1.0f, false, false, 4.0f, 0.28f},
    {"Storm", {0.55f, 0.3f, 0.65f, 1}, {1, 0.4f, 0.9f, 1}, 0.95f, true, true, 4.1f, 0.25f},
    {"Ryder", {0.8f, 0.55f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, 1.25f, true, true, 3.4f, 0.36f},
    {"Raven", {0.2f, 0.6f, 0.65f, 1}, {1, 1, 0.5f, 1}, 0.85f, false, false, 4.4f, 0.24f},
    {"Trooper7", {0.45f, 0.45f, 0.5f, 1}, {0.9f, 0.2f, 0.2f, 1}, 1.1f, true, true, 3.8f, 0.30f},
    {"Trooper8", {0.9f, 0.85f, 0.8f, 1}, {0.2f, 0.5f, 1, 1}, 1.0f, false, false, 3.9f, 0.27f},
}};

Object& part(Object& parent, const char* name, Mesh mesh, Vec3 at, Vec3 size,
             const std::shared_ptr<Material>& material) {
  Object& o = parent.world().create(name, &parent);
  o.local_position = at;
  auto& r = o.add<MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.material = material;
  return o;
}

Object& point(Object& parent, const char* name, Vec3 at) {
  Object& o = parent.world().create(name, &parent);
  o.local_position = at;
  return o;
}

void build_trooper(Object& root, const TrooperLook& look) {
  World& w = root.world();
  root.tag = "Player";
  root.add<Animator>();
  auto& body = root.add<Body>();
  body.mass = 70;
  auto& capsule = root.add<Collider>();
  capsule.shape = Collider::Shape::capsule;
  capsule.radius = 0.35f * look.build;
  capsule.height = 1.9f;
  capsule.center = {0, 0.95f, 0};
  auto& voice = root.add<AudioSource>();
  voice.clip = "gun_normal";

  // The body and the gun wear one material, the one the cloak replaces and
  // gives back.
  auto skin = std::make_shared<Material>();
  skin->name = std::string(look.name) + "Armour";
  skin->color = look.armour;
  Object& torso =
      part(root, "Body", Mesh::box, {0, 1.2f, 0}, {0.6f * look.build, 0.7f, 0.4f}, skin);
  part(torso, "Legs", Mesh::box, {0, -0.75f, 0}, {0.45f * look.build, 0.9f, 0.3f}, skin);
  part(torso, "Head", look.box_head ? Mesh::box : Mesh::sphere, {0, 0.55f, 0},
       {0.34f, 0.34f, 0.34f}, skin);
  Object& gun =
      part(root, "Gun", Mesh::box, {0.3f * look.build, 1.15f, 0.35f}, {0.1f, 0.12f, 0.7f}, skin);

  Object* headset = nullptr;
  if (look.headset) {
    auto band = std::make_shared<Material>();
    band->color = look.visor;
    band->emissive = true;
    headset = &part(root, "HeadSet", Mesh::box, {0, 1.77f, 0.12f}, {0.38f, 0.08f, 0.14f}, band);
    part(*headset, "Mic", Mesh::cylinder, {0.18f, -0.1f, 0.06f}, {0.03f, 0.16f, 0.03f}, band);
  }

  Object& walk_muzzle = point(root, "gunPoint_W", {0.3f * look.build, 1.1f, 0.75f});
  Object& stand_muzzle = point(root, "gunPoint_S", {0.3f * look.build, 1.2f, 0.72f});

  auto glow = std::make_shared<Material>();
  glow->color = {0.35f, 0.7f, 1, 0.35f};
  glow->transparent = true;
  Object& shield = part(root, "Shield", Mesh::sphere, {0, 1, 0}, {1.8f, 2.2f, 1.8f}, glow);
  shield.tag = "shield";
  shield.add<ShieldEffect>();
  shield.set_active(false);

  Object& eye = w.create("CloseCamera", &root);
  eye.tag = "cameraplayer";
  eye.local_position = {0, 2.2f, -3.4f};
  eye.local_rotation = Quat::euler(15, 0, 0);
  bool close_view = TheVariables::livecamera == 2;
  eye.add<Camera>().enabled = close_view;
  eye.add<AudioListener>().enabled = close_view;
  auto& fader = eye.add<SceneryFader>();
  fader.target = ObjectRef(root);
  fader.enabled = close_view;

  auto cloak = std::make_shared<Material>();
  cloak->name = std::string(look.name) + "Cloak";
  cloak->color = {0.7f, 0.8f, 0.9f, 0.45f};
  cloak->transparent = true;

  auto& control = root.add<PlayerController>();
  control.speed = look.speed;
  control.firerate = look.firerate;
  control.gunPoint_W = ObjectRef(walk_muzzle);
  control.gunPoint_S = ObjectRef(stand_muzzle);
  control.shield = ObjectRef(shield);
  control.playercam = Ref<Camera>(eye.get<Camera>());
  control.normalgun = "gun_normal";
  control.lasergun = "gun_laser";
  control.rocketgun = "gun_rocket";
  control.pcelebration = "trooper_won";
  control.pdying = "trooper_dying";
  control.cloakMaterial = cloak;
  control.BodyObj = ObjectRef(torso);
  control.GunObj = ObjectRef(gun);
  control.HeadSetObj = ObjectRef(headset);
}

}  // namespace

Prefab trooper_template(int roster_index) {
  const TrooperLook& look = kLooks[static_cast<std::size_t>(((roster_index % 8) + 8) % 8)];
  Prefab p;
  p.name = look.name;
  p.build = [&look](Object& root) { build_trooper(root, look); };
  return p;
}

std::vector<Prefab> trooper_templates() {
  std::vector<Prefab> all;
  for (int i = 0; i < 8; ++i) all.push_back(trooper_template(i));
  return all;
}

}  // namespace vx
