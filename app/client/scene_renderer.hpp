#pragma once
// Draws the collected scene through each enabled camera with OpenGL: one
// instanced draw per mesh kind for opaque meshes, then the see-through ones
// from far to near. A camera with the whole screen as viewport fills the
// target; a camera with a smaller viewport (the small map) draws into that
// part of the reference layout, so it sits inside its frame of the UI.

#include <array>
#include <string>
#include <vector>

#include "app/client/draw_work.hpp"
#include "app/client/gl.hpp"
#include "app/client/gl_program.hpp"
#include "app/client/render_quality.hpp"
#include "app/client/scene_collector.hpp"
#include "platform/quality.hpp"

namespace vx::client {

// A rectangle in pixels of the render target, y down.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  bool init(bool es, std::string& error);
  // Builds the meshes of every tessellation the quality ladder can ask for,
  // so that a level change costs no more than the switch itself.
  void prepare_levels(const QualitySettings& levels);
  // Draws the round meshes with `segments`; a count never prepared is built
  // once and kept.
  void set_segments(int segments);
  // The tessellations built so far.
  std::size_t tessellations() const { return mesh_sets_.size(); }
  // Into the bound framebuffer of `width` x `height` pixels; `layout` is where
  // the 1280 x 720 reference layout lies in it. Without any camera the
  // target is cleared to black.
  void draw(const SceneFrame& frame, int width, int height, PixelRect layout);
  // What the last draw sent: triangles and draw calls over all cameras.
  long long triangles_drawn() const { return triangles_; }
  int draw_calls() const { return draw_calls_; }
  // Adds the first-time work done so far to `work`.
  void add_work(DrawWork& work) const;

  static constexpr int kMeshKinds = 6;

 private:
  struct GpuMesh {
    GLuint vao = 0, positions = 0;  // corners: position and face normal
    GLsizei count = 0;
  };
  struct Instance {
    float model[16];
    float color[4];
    float params[4];
  };
  struct Run {
    int mesh = 0;
    std::size_t first = 0, count = 0;
  };
  // The mesh kinds at one tessellation.
  struct MeshSet {
    int segments = 0;
    std::array<GpuMesh, kMeshKinds> meshes{};
  };

  // The sides of a camera's view, inward, to leave out what it cannot see.
  struct Frustum {
    std::array<std::array<float, 4>, 6> planes{};
    static Frustum of(const Mat4& view_proj);
    // False only when the whole mesh drawn with `model` lies outside.
    bool may_see(const Mat4& model) const;
  };

  // The index of the set of `segments`, built when missing.
  std::size_t mesh_set(int segments);
  void draw_camera(const SceneFrame& frame, const CameraView& view, int width, int height,
                   PixelRect layout);
  // Draws `runs_[from, to)`, blended or not.
  void draw_runs(std::size_t from, std::size_t to, bool blended);

  GlProgram program_;
  std::vector<MeshSet> mesh_sets_;
  std::size_t in_use_ = 0;
  GLuint instance_buffer_ = 0;
  std::size_t instance_capacity_ = 0;  // of instance_buffer_, in instances
  long long triangles_ = 0;
  unsigned drawn_kinds_ = 0;  // a bit per mesh kind, opaque and blended
  DrawWork work_;
  int draw_calls_ = 0;
  std::vector<Instance> instances_;
  std::vector<Run> runs_;
  std::vector<std::size_t> order_;
  std::vector<float> depth_;
  std::vector<char> visible_;  // of each item, to the camera being drawn
  GLint u_view_proj_ = -1, u_camera_ = -1, u_light_dir_ = -1, u_fog_color_ = -1, u_fog_range_ = -1;
};

}  // namespace vx::client
