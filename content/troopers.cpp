/*
 * Turns a row of the table of looks into a template whose build step assembles a whole trooper on
 * the root it is given. The physics, voice and figure come first, then the shield, the close
 * camera and the cloak material. The controller is filled last because it takes references to the
 * parts made before it.
 */
#include "content/troopers.hpp"

#include <array>
#include <memory>
#include <string>

#include "content/art/figures.hpp"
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
  float build;  // shoulder width factor: heavy troopers are broader
  bool headset;
  float speed;
  float firerate;
};

// The row is the roster index, and the same index also picks the figure, so moving a row would
// pair its name and speeds with another trooper's looks. The count of eight is repeated in the two
// functions at the end.
const std::array<TrooperLook, 8> kLooks = {{
    {"Shreder", 1.15f, false, 3.6f, 0.30f},
    {"Venom", 0.9f, true, 4.2f, 0.26f},
    {"Mamba", 1.0f, false, 4.0f, 0.28f},
    {"Storm", 0.95f, true, 4.1f, 0.25f},
    {"Ryder", 1.25f, true, 3.4f, 0.36f},
    {"Raven", 0.85f, false, 4.4f, 0.24f},
    {"Trooper7", 1.1f, true, 3.8f, 0.30f},
    {"Trooper8", 1.0f, false, 3.9f, 0.27f},
}};

Object& part(Object& parent, const char* name, Mesh mesh, Vec3 at, Vec3 size,
             const std::shared_ptr<Material>& material) {
  Object& o = parent.world().create(name, &parent);
  o.set_local_position(at);
  auto& r = o.add<MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.material = material;
  return o;
}

void build_trooper(Object& root, const TrooperLook& look, int roster_index) {
  World& w = root.world();
  root.tag = "Player";
  root.add<Animator>();
  auto& body = root.add<Body>();
  body.mass = 70;
  auto& capsule = root.add<Collider>();
  capsule.shape = Collider::Shape::capsule;
  // Of the capsule only the radius follows the build: 1.25 gives 0.4375 and 0.85 gives 0.2975, at
  // the same height.
  capsule.radius = 0.35f * look.build;
  capsule.height = 1.9f;
  capsule.center = {0, 0.95f, 0};
  auto& voice = root.add<AudioSource>();
  voice.clip = "gun_normal";

  // The figure: each trooper of the roster has its own helmet, build and
  // colours, with limbs the renderer swings in the poses.
  art::TrooperFigure figure = art::build_trooper_figure(root, roster_index);
  Object* torso = figure.body;
  Object* gun = figure.gun;
  // A trooper without a headset gives its controller an empty reference, and a headset the figure
  // brings along is hidden.
  Object* headset = look.headset ? figure.headset : nullptr;
  if (!look.headset && figure.headset != nullptr) figure.headset->set_active(false);
  // Both muzzles are dereferenced unchecked, so the figure must supply them; only the headset may
  // be null.
  Object& walk_muzzle = *figure.muzzle_walk;
  Object& stand_muzzle = *figure.muzzle_stand;

  auto glow = std::make_shared<Material>();
  glow->color = {0.35f, 0.7f, 1, 0.35f};
  glow->transparent = true;
  Object& shield = part(root, "Shield", Mesh::sphere, {0, 1, 0}, {1.8f, 2.2f, 1.8f}, glow);
  shield.tag = "shield";
  shield.add<ShieldEffect>();
  shield.set_active(false);

  Object& eye = w.create("CloseCamera", &root);
  eye.tag = "cameraplayer";
  eye.set_local_position({0, 2.2f, -3.4f});
  eye.set_local_rotation(Quat::euler(15, 0, 0));
  // Read once, while the trooper is built: the camera, the listener and the fader start on or off
  // together.
  bool close_view = TheVariables::livecamera == 2;
  eye.add<Camera>().enabled = close_view;
  eye.add<AudioListener>().enabled = close_view;
  auto& fader = eye.add<SceneryFader>();
  fader.target = ObjectRef(root);
  fader.enabled = close_view;

  // Made anew in each build, so two copies of a trooper don't share one cloak material.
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
  // The second modulo brings negative indices into range: -1 gives -1, then 7, and stays 7, while
  // 10 gives 2, then 10, then 2.
  const int index = ((roster_index % 8) + 8) % 8;
  const TrooperLook& look = kLooks[static_cast<std::size_t>(index)];
  Prefab p;
  p.name = look.name;
  // The row is captured by reference, which holds because the table lives as long as the program;
  // a local copy of the row would dangle here.
  p.build = [&look, index](Object& root) { build_trooper(root, look, index); };
  return p;
}

std::vector<Prefab> trooper_templates() {
  std::vector<Prefab> all;
  for (int i = 0; i < 8; ++i) all.push_back(trooper_template(i));
  return all;
}

}  // namespace vx
