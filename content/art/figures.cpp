/*
 * Builds trooper and Drovak figures as trees of small objects, each with a procedural mesh. A
 * builder looks up the colours and shape choices, makes the materials, and hangs parts under one
 * top node below the given root. Positions are local to the parent, so a part moves with whatever
 * it hangs from: a boot with its leg, the gun with the right arm. The returned struct points at
 * the few nodes a caller needs later; the objects themselves belong to the world that created
 * them.
 */
#include "content/art/figures.hpp"

#include <string>

#include "content/art/looks.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx::art {
namespace {

using Mesh = MeshRenderer::Mesh;
using Limb = MeshRenderer::Limb;

// Makes a new material at each call, so two figures never share one; within a figure the parts
// share it through the pointer, and a change to it shows on all of them.
std::shared_ptr<Material> material(const std::string& name, Color color, bool emissive = false) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->color = color;
  m->emissive = emissive;
  return m;
}

Object& node(Object& parent, const std::string& name, Vec3 at) {
  Object& o = parent.world().create(name, &parent);
  o.set_local_position(at);
  return o;
}

// The offset shifts the mesh away from the object's origin, which is the point it turns about.
// Limbs use this to hang below their joint. The renderer is returned so that the caller can still
// set the limb hint.
MeshRenderer& part(Object& o, Mesh mesh, Vec3 size, Vec3 offset,
                   const std::shared_ptr<Material>& mat) {
  auto& r = o.add<MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.offset = offset;
  r.material = mat;
  r.cloak_with_parent = true;
  return r;
}

// A separate object with one mesh, for parts that need their own turn.
MeshRenderer& piece(Object& parent, const std::string& name, Mesh mesh, Vec3 at, Vec3 size,
                    const std::shared_ptr<Material>& mat, Vec3 euler = {}) {
  Object& o = node(parent, name, at);
  o.set_local_rotation(Quat::euler(euler));
  return part(o, mesh, size, {}, mat);
}

// Adds the headgear in the head's own coordinates. The shells wear the armour colour and the
// trimmings the accent, except the dome, which is a single accent sphere larger than the head.
void helmet(Object& head, const TrooperLook& look, const std::shared_ptr<Material>& armour,
            const std::shared_ptr<Material>& accent) {
  switch (look.helmet) {
    case Helmet::round:
      piece(head, "Helmet", Mesh::sphere, {0, 0.06f, -0.01f}, {0.4f, 0.3f, 0.42f}, armour);
      break;
    case Helmet::crest:
      piece(head, "Helmet", Mesh::sphere, {0, 0.06f, 0}, {0.4f, 0.3f, 0.42f}, armour);
      piece(head, "Crest", Mesh::box, {0, 0.22f, -0.02f}, {0.06f, 0.16f, 0.42f}, accent);
      break;
    case Helmet::antenna:
      piece(head, "Helmet", Mesh::sphere, {0, 0.06f, 0}, {0.4f, 0.3f, 0.42f}, armour);
      piece(head, "Antenna", Mesh::cylinder, {0.14f, 0.3f, -0.06f}, {0.03f, 0.4f, 0.03f}, accent);
      break;
    case Helmet::visor:
      piece(head, "Helmet", Mesh::box, {0, 0.08f, -0.02f}, {0.4f, 0.24f, 0.4f}, armour);
      break;
    case Helmet::horns:
      piece(head, "Helmet", Mesh::sphere, {0, 0.06f, 0}, {0.4f, 0.3f, 0.42f}, armour);
      piece(head, "HornL", Mesh::cone, {-0.18f, 0.2f, 0}, {0.08f, 0.22f, 0.08f}, accent,
            {0, 0, 30});
      piece(head, "HornR", Mesh::cone, {0.18f, 0.2f, 0}, {0.08f, 0.22f, 0.08f}, accent,
            {0, 0, -30});
      break;
    case Helmet::cap:
      piece(head, "Cap", Mesh::cylinder, {0, 0.14f, 0}, {0.38f, 0.12f, 0.38f}, armour);
      piece(head, "Peak", Mesh::box, {0, 0.1f, 0.2f}, {0.32f, 0.03f, 0.16f}, accent);
      break;
    case Helmet::dome:
      piece(head, "Dome", Mesh::sphere, {0, 0.04f, 0}, {0.46f, 0.46f, 0.46f}, accent);
      break;
    case Helmet::hood:
      piece(head, "Hood", Mesh::cone, {0, 0.16f, -0.03f}, {0.44f, 0.4f, 0.44f}, armour);
      break;
  }
}

}  // namespace

// The roster index counts from 0 while the material name counts from 1, so index 0 gives
// "Armour1". Parts are hung under the body node rather than the root, which leaves the root free
// of meshes.
TrooperFigure build_trooper_figure(Object& root, int roster_index) {
  const TrooperLook& look = trooper_look(roster_index);
  auto armour = material("Armour" + std::to_string(roster_index + 1), look.armour);
  auto accent = material("Accent", look.accent);
  auto visor = material("Visor", look.visor, true);
  auto skin = material("Skin", look.skin);
  auto boots = material("Boots", {0.12f, 0.11f, 0.1f, 1});
  auto metal = material("Gun", {0.18f, 0.19f, 0.21f, 1});

  TrooperFigure fig;
  // The same material that the torso, limbs and most helmets wear, so the caller holds the one
  // object behind all of them.
  fig.body_material = armour;
  Object& body = node(root, "Body", {});
  fig.body = &body;
  // Added directly instead of through part(), because the torso is the mesh that wears the cloak
  // itself and so is not marked to follow a parent. The gun's own mesh is handled the same way.
  auto& torso = body.add<MeshRenderer>();
  torso.mesh = Mesh::capsule;
  torso.size = {0.52f, 0.78f, 0.34f};
  torso.offset = {0, 1.2f, 0};
  torso.material = armour;
  piece(body, "Belt", Mesh::box, {0, 0.88f, 0}, {0.5f, 0.14f, 0.32f}, accent);
  if (look.backpack)
    piece(body, "Pack", Mesh::box, {0, 1.25f, -0.24f}, {0.38f, 0.45f, 0.18f}, accent);
  if (look.shoulder_pads) {
    piece(body, "PadL", Mesh::sphere, {-0.3f, 1.5f, 0}, {0.22f, 0.16f, 0.26f}, accent);
    piece(body, "PadR", Mesh::sphere, {0.3f, 1.5f, 0}, {0.22f, 0.16f, 0.26f}, accent);
  }

  // Runs twice, with side -1 for left and +1 for right; multiplying x by it mirrors the limb.
  for (int side = -1; side <= 1; side += 2) {
    Object& leg = node(body, side < 0 ? "LegL" : "LegR", {0.13f * side, 0.86f, 0});
    // The leg object sits at the hip, 0.86 up, and its 0.8 long box is centred 0.4 lower, so it
    // spans 0.86 down to 0.06 and swings from its top end. The boot, centred at 0.08, covers the
    // lower end.
    part(leg, Mesh::box, {0.18f, 0.8f, 0.2f}, {0, -0.4f, 0}, armour).limb =
        side < 0 ? Limb::left_leg : Limb::right_leg;
    piece(leg, "Boot", Mesh::box, {0, -0.78f, 0.05f}, {0.2f, 0.14f, 0.3f}, boots);
    Object& arm = node(body, side < 0 ? "ArmL" : "ArmR", {0.34f * side, 1.48f, 0});
    part(arm, Mesh::capsule, {0.14f, 0.62f, 0.14f}, {0, -0.3f, 0}, armour).limb =
        side < 0 ? Limb::left_arm : Limb::right_arm;
    piece(arm, "Hand", Mesh::sphere, {0, -0.62f, 0}, {0.13f, 0.13f, 0.13f}, skin);
    if (side > 0) {
      // The gun hangs from the right hand and rises with the arm.
      Object& gun = node(arm, "Gun", {-0.05f, -0.62f, 0.2f});
      fig.gun = &gun;
      auto& g = gun.add<MeshRenderer>();
      g.mesh = Mesh::box;
      g.size = {0.1f, 0.14f, 0.55f};
      g.material = metal;
      piece(gun, "Barrel", Mesh::cylinder, {0, 0.02f, 0.35f}, {0.05f, 0.25f, 0.05f}, metal,
            {90, 0, 0});
      // A child of the gun, so it follows the arm's swing. The barrel is centred at 0.35 and 0.25
      // long, ending at 0.475, which puts this point just beyond its tip.
      fig.muzzle_walk = &node(gun, "MuzzleWalk", {0, 0.02f, 0.5f});
    }
  }
  // Hangs from the body, not the arm, so it keeps its place in front of the chest whatever the arm
  // does.
  fig.muzzle_stand = &node(body, "MuzzleStand", {0.3f, 1.2f, 0.75f});

  Object& head = node(body, "Head", {0, 1.76f, 0});
  part(head, Mesh::sphere, {0.32f, 0.34f, 0.32f}, {}, skin);
  piece(head, "Visor", Mesh::box, {0, 0.02f, 0.15f}, {0.26f, 0.08f, 0.06f}, visor);
  helmet(head, look, armour, accent);
  // An empty node that gathers both ears and the microphone, so that they can be switched as one
  // object.
  Object& headset = node(head, "HeadSet", {0, 0, 0});
  fig.headset = &headset;
  // Turned a quarter about z, so that the disc lies flat against the side of the head.
  piece(headset, "EarL", Mesh::cylinder, {-0.17f, 0, 0}, {0.1f, 0.05f, 0.1f}, accent, {0, 0, 90});
  piece(headset, "EarR", Mesh::cylinder, {0.17f, 0, 0}, {0.1f, 0.05f, 0.1f}, accent, {0, 0, 90});
  piece(headset, "Mic", Mesh::box, {0.12f, -0.1f, 0.12f}, {0.03f, 0.03f, 0.14f}, metal,
        {0, -30, 0});
  return fig;
}

// The type counts from 1 and is wrapped by the lookup, so each number yields a figure. Each frame
// places its own muzzle node in front of whatever it fires from.
DrovakFigure build_drovak_figure(Object& root, int type) {
  const DrovakLook& look = drovak_look(type);
  auto hull = material("DrovakHull", look.hull);
  auto trim = material("DrovakTrim", look.trim);
  auto eye = material("DrovakEye", look.eye, true);
  DrovakFigure fig;
  Object& model = node(root, "Model", {});
  fig.model = &model;
  // Heights along y mostly scale with h, while widths and depths are fixed; changing a look's
  // height therefore stretches the figure without making it broader.
  const float h = look.height;

  switch (look.frame) {
    case DrovakFrame::walker: {
      piece(model, "Hull", Mesh::box, {0, h * 0.62f, 0}, {0.9f, h * 0.42f, 0.7f}, hull);
      piece(model, "Head", Mesh::box, {0, h * 0.9f, 0.08f}, {0.45f, h * 0.16f, 0.45f}, trim);
      piece(model, "Eye", Mesh::box, {0, h * 0.9f, 0.31f}, {0.32f, 0.08f, 0.04f}, eye);
      for (int side = -1; side <= 1; side += 2) {
        // The hip is at 0.42 h and the leg is just as long, so it ends at ground level.
        Object& leg = node(model, side < 0 ? "LegL" : "LegR", {0.28f * side, h * 0.42f, 0});
        part(leg, Mesh::box, {0.22f, h * 0.42f, 0.26f}, {0, -h * 0.21f, 0}, trim).limb =
            side < 0 ? Limb::left_leg : Limb::right_leg;
        piece(leg, "Foot", Mesh::box, {0, -h * 0.4f, 0.08f}, {0.3f, 0.1f, 0.42f}, hull);
        piece(model, side < 0 ? "CannonL" : "CannonR", Mesh::cylinder,
              {0.55f * side, h * 0.66f, 0.25f}, {0.14f, 0.6f, 0.14f}, trim, {90, 0, 0});
      }
      // Lies on the right cannon's axis only. That cylinder is centred at z 0.25 and 0.6 long, so
      // its tip is at 0.55 and the muzzle just ahead of it.
      fig.muzzle = &node(model, "Muzzle", {0.55f, h * 0.66f, 0.6f});
      break;
    }
    case DrovakFrame::spider: {
      piece(model, "Dome", Mesh::sphere, {0, h * 0.6f, 0}, {1.0f, h * 0.5f, 1.0f}, hull);
      piece(model, "Eye", Mesh::sphere, {0, h * 0.66f, 0.45f}, {0.22f, 0.22f, 0.12f}, eye);
      // Legs 0 and 1 are the front pair, 2 and 3 the rear. Giving 0 and 3 one hint and 1 and 2 the
      // other makes diagonal legs swing together.
      const Limb limbs[4] = {Limb::left_leg, Limb::right_leg, Limb::right_leg, Limb::left_leg};
      for (int i = 0; i < 4; ++i) {
        float sx = i % 2 == 0 ? -1.0f : 1.0f;
        float sz = i < 2 ? 1.0f : -1.0f;
        Object& leg =
            node(model, "Leg" + std::to_string(i + 1), {0.42f * sx, h * 0.62f, 0.3f * sz});
        // The sign of sx mirrors the lean. A leg 0.7 h long hangs from 0.62 h, but leaning 35
        // degrees it drops only about 0.57 h, so it stays above the ground.
        leg.set_local_rotation(Quat::euler(0, 0, 35 * sx));
        part(leg, Mesh::box, {0.12f, h * 0.7f, 0.12f}, {0, -h * 0.35f, 0}, trim).limb = limbs[i];
      }
      piece(model, "Gun", Mesh::cylinder, {0, h * 0.45f, 0.5f}, {0.12f, 0.5f, 0.12f}, trim,
            {90, 0, 0});
      fig.muzzle = &node(model, "Muzzle", {0, h * 0.45f, 0.8f});
      break;
    }
    case DrovakFrame::sentinel: {
      piece(model, "Base", Mesh::cylinder, {0, 0.1f, 0}, {0.9f, 0.2f, 0.9f}, trim);
      // Spans 0.1 h to 0.8 h; at a height of 2.1 that is 0.21 to 1.68, from the top of the base to
      // the underside of the cone.
      piece(model, "Column", Mesh::cylinder, {0, h * 0.45f, 0}, {0.6f, h * 0.7f, 0.6f}, hull);
      piece(model, "Top", Mesh::cone, {0, h * 0.9f, 0}, {0.65f, h * 0.2f, 0.65f}, trim);
      piece(model, "Eye", Mesh::sphere, {0, h * 0.7f, 0.28f}, {0.26f, 0.26f, 0.14f}, eye);
      for (int side = -1; side <= 1; side += 2) {
        Object& arm = node(model, side < 0 ? "ArmL" : "ArmR", {0.4f * side, h * 0.62f, 0});
        part(arm, Mesh::box, {0.14f, 0.6f, 0.14f}, {0, -0.3f, 0}, trim).limb =
            side < 0 ? Limb::left_arm : Limb::right_arm;
      }
      fig.muzzle = &node(model, "Muzzle", {0, h * 0.7f, 0.5f});
      break;
    }
    case DrovakFrame::drone: {
      piece(model, "Core", Mesh::sphere, {0, h * 0.7f, 0}, {0.75f, 0.75f, 0.75f}, hull);
      piece(model, "Ring", Mesh::cylinder, {0, h * 0.7f, 0}, {1.3f, 0.08f, 1.3f}, trim);
      piece(model, "Eye", Mesh::sphere, {0, h * 0.72f, 0.33f}, {0.24f, 0.24f, 0.14f}, eye);
      // Turned upside down. At a height of 1.5 it is centred at 0.525 and 0.5 long, so the figure
      // ends about 0.28 above the ground and appears to hover.
      piece(model, "Fin", Mesh::cone, {0, h * 0.35f, 0}, {0.3f, 0.5f, 0.3f}, trim, {180, 0, 0});
      fig.muzzle = &node(model, "Muzzle", {0, h * 0.7f, 0.6f});
      break;
    }
  }
  return fig;
}

}  // namespace vx::art
