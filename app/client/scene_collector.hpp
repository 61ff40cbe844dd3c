#pragma once
// Walks the scene once per frame and lists what the cameras see: every
// mesh of an active object with its final matrix (figure poses and limb
// swings applied), its colour (material colour times the "_Tint" tint,
// faded by the scenery fader and the shield's transition), and the enabled
// cameras in drawing order. Reads the game's state and changes nothing: the
// world's frame has already faded the scenery.

#include <vector>

#include "app/client/mat4.hpp"
#include "platform/render.hpp"

namespace vx {
class World;
class Object;
}  // namespace vx

namespace vx::client {

struct DrawItem {
  Mat4 model;
  Color color;
  MeshRenderer::Mesh mesh = MeshRenderer::Mesh::box;
  bool emissive = false;
  bool blended = false;
};

struct CameraView {
  const Camera* camera = nullptr;
  Vec3 position;
  Quat rotation;
};

struct SceneFrame {
  std::vector<DrawItem> items;
  std::vector<CameraView> cameras;     // by depth, then creation order
  std::vector<MeshRenderer*> scratch;  // reused by collect_scene, so a frame allocates nothing
  void clear() {
    items.clear();
    cameras.clear();
  }
};

void collect_scene(World& world, SceneFrame& out);

}  // namespace vx::client
