#pragma once
// What the renderer needs to know of the scene: cameras, procedural meshes
// with their material, and the two camera-side effects the game drives (the
// scenery fader and the shield effect).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/recycled_memory.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class Camera : public Component {
 public:
  float field_of_view = 60;  // degrees, vertical
  bool orthographic = false;
  float orthographic_size = 20;  // half the visible height
  // Part of the screen it draws into, normalised (0..1, y down).
  Rect viewport{0, 0, 1, 1};
  int depth = 0;  // higher draws later
  Color background{0.45f, 0.6f, 0.75f, 1};
};

// A material: a colour and the tint colour that the cloak fades.
struct Material {
  std::string name;
  Color color{0.7f, 0.7f, 0.7f, 1};
  Color tint{1, 1, 1, 1};  // "_Tint"
  bool transparent = false;
  bool emissive = false;
};

class MeshRenderer : public Component {
 public:
  ~MeshRenderer() override;
  enum class Mesh : std::uint8_t { box, sphere, capsule, cylinder, cone, plane };
  Mesh mesh = Mesh::box;
  Vec3 offset{};       // local
  Vec3 size{1, 1, 1};  // local extents
  // Shared, so that one material (a cloak) can act on several renderers.
  // Each renderer starts with one of its own, made in a recycled block.
  std::shared_ptr<Material> material = recycled::make_shared<Material>();
  // Objects named by the designers as scenery can be faded by the camera.
  bool fadeable() const { return fadeable_; }
  void set_fadeable(bool fadeable);
  float fade = 1;  // 1 opaque; the scenery fader lowers it
  bool shadow = true;
  // Which limb of an animated figure this object is, so the renderer can
  // swing it (and what hangs from it, such as a gun) in the poses; the
  // limb turns about the top of this mesh. Other parts move with the figure.
  enum class Limb : std::uint8_t { none, left_leg, right_leg, left_arm, right_arm };
  Limb limb = Limb::none;
  // A part of a figure that takes the see-through material of the nearest
  // renderer above it while that one wears one (the cloak), so a figure of
  // many coloured parts fades as a whole.
  bool cloak_with_parent = false;

  // Only an object's first renderer counts as its scenery. Components
  // leave only with their object, so this holds from when it is added.
  bool first_of_its_object() const { return first_of_its_object_; }

  // The mesh's box in the world: its centre, the inverse of its rotation
  // and its half extents, worked out again only when the transform, the
  // offset or the size changed (the fader asks every frame of scenery
  // that never moves). `reach` is how far the turned box reaches from its
  // centre along each world axis, a little more than it does, so that a
  // segment far from it is passed over without turning it.
  struct WorldBox {
    Vec3 centre{};
    Quat inverse{};
    Vec3 half{};
    Vec3 reach{};
  };
  const WorldBox& world_box() const;

 protected:
  void attached() override;

 private:
  friend class World;
  std::size_t world_slot_ = 0;  // its place in the world's list of renderers
  bool fadeable_ = false;
  std::size_t fadeable_slot_ = 0;  // and in its list of fadeable ones
  bool first_of_its_object_ = false;
  mutable std::uint64_t box_stamp_ = 0;  // none yet
  mutable Vec3 box_offset_{}, box_size_{};
  mutable WorldBox box_{};
};

// Fades scenery that stands between its camera and the trooper. The world
// applies every enabled fader at the end of each frame, so a headless run
// fades exactly as a drawn one.
class SceneryFader : public Component {
 public:
  ~SceneryFader() override;
  ObjectRef target;  // what must stay visible
  float faded_alpha = 0.3f;
  // Fades every fadeable renderer crossing the line from this camera to the
  // target; others return to opaque.
  void apply();
  void restore_faded();

 protected:
  void attached() override;

 private:
  std::vector<Ref<MeshRenderer>> faded_;
  std::vector<Ref<MeshRenderer>> fading_;  // this round's, kept for its room
};

// The shield visual: switched on or off with an animated transition.
class ShieldEffect : public Component {
 public:
  bool on = false;
  float transition_seconds = 0.4f;
  double changed_at = -1e9;  // long ago: a shield never switched is at rest
  void set_on(bool value);
  // 0 fully off .. 1 fully on, by game time.
  float level() const;
};

}  // namespace vx
