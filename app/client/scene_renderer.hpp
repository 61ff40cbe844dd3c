#pragma once
// Draws the collected scene through each enabled camera with OpenGL: one
// instanced draw per mesh kind for opaque meshes, then the see-through ones
// from far to near. A camera with the whole screen as viewport fills the
// target; a camera with a smaller viewport (the small map) draws into that
// part of the reference layout, so it sits inside its frame of the UI.

#include <array>
#include <string>
#include <vector>

#include "app/client/gl.hpp"
#include "app/client/gl_program.hpp"
#include "app/client/render_quality.hpp"
#include "app/client/scene_collector.hpp"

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
  // Rebuilds the round meshes when the tessellation changes.
  void set_segments(int segments);
  // Into the bound framebuffer of `width` x `height` pixels; `layout` is where
  // the 1280 x 720 reference layout lies in it. Without any camera the
  // target is cleared to black.
  void draw(const SceneFrame& frame, int width, int height, PixelRect layout);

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

  void build_meshes();
  void release_meshes();
  void draw_camera(const SceneFrame& frame, const CameraView& view, int width, int height,
                   PixelRect layout);
  void draw_runs(const std::vector<Run>& runs);

  GlProgram program_;
  std::array<GpuMesh, kMeshKinds> meshes_{};
  GLuint instance_buffer_ = 0;
  int segments_ = 0;
  std::vector<Instance> instances_;
  std::vector<Run> runs_;
  std::vector<std::size_t> order_;
  std::vector<float> depth_;
  GLint u_view_proj_ = -1, u_camera_ = -1, u_light_dir_ = -1, u_fog_color_ = -1, u_fog_range_ = -1;
};

}  // namespace vx::client
