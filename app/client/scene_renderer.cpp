/*
 * Turns a collected SceneFrame into instanced OpenGL draws, one camera after another. init must
 * succeed first, because it makes the program, the instance buffer and the mesh set that in_use_
 * points at, and drawing reads these unchecked. For each camera, draw_camera drops the items out
 * of view, packs the rest into instances_, notes in runs_ which neighbours share a mesh kind,
 * uploads them and has draw_runs issue the calls. These working vectors are members so that their
 * storage is reused, and their contents hold for one camera only.
 */
#include "app/client/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/client/mesh_builder.hpp"
#include "app/client/shader_sources.hpp"

namespace vx::client {
namespace {

constexpr float kNear = 0.1f;
constexpr float kFar = 300.0f;
// Perspective views fade into the camera's background colour.
constexpr float kFogStart = 28.0f;
constexpr float kFogEnd = 75.0f;

// The attribute slots of the scene shader.
constexpr GLuint kModelSlot = 1;  // four columns: 1 .. 4
constexpr GLuint kColorSlot = 5;
constexpr GLuint kParamsSlot = 6;
constexpr GLuint kNormalSlot = 7;

// The coarsest detail limit a level is given.
constexpr int kMaxLod = 2;

const void* byte_offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Every mesh lies inside the unit cube about its origin.
constexpr float kMeshRadius = 0.8661f;

}  // namespace

SceneRenderer::Frustum SceneRenderer::Frustum::of(const Mat4& view_proj) {
  // Each side of the clip volume is the last row of the matrix plus or
  // minus one of the others, normalised so a plane's value is a distance.
  Frustum f;
  // Sides pair up as rows 0, 1 and 2, first with plus, then with minus. Side 3 is row 1 with
  // minus, so its plane is w - y, which is not negative where a point's clip y is at most w.
  for (int side = 0; side < 6; ++side) {
    const int row = side / 2;
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    std::array<float, 4> plane{};
    for (int col = 0; col < 4; ++col)
      plane[static_cast<std::size_t>(col)] = view_proj.at(3, col) + sign * view_proj.at(row, col);
    // Only the first three values form the normal; the fourth is the offset, scaled along with
    // them so that the plane itself stays put.
    const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    if (length > 0)
      for (float& v : plane) v /= length;
    f.planes[static_cast<std::size_t>(side)] = plane;
  }
  return f;
}

bool SceneRenderer::Frustum::may_see(const Mat4& model) const {
  // A sphere about the mesh's centre holding all of it, however the model
  // matrix scales, turns or shears it.
  const std::array<float, 16>& m = model.m;
  // The root of this sum is at least the longest stretch the matrix gives any direction. A scale
  // of (1, 2, 2) sums to 9 and gives a radius of 0.8661 * 3 = 2.6, where 1.5 would do: the sphere
  // may keep a hidden mesh but does not drop a seen one.
  const float columns = m[0] * m[0] + m[1] * m[1] + m[2] * m[2] + m[4] * m[4] + m[5] * m[5] +
                        m[6] * m[6] + m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
  const float radius = kMeshRadius * std::sqrt(columns);
  for (const std::array<float, 4>& p : planes)
    if (p[0] * m[12] + p[1] * m[13] + p[2] * m[14] + p[3] < -radius) return false;
  return true;
}

// Deletes GL objects, so the context they were made in must still be current here.
SceneRenderer::~SceneRenderer() {
  for (MeshSet& set : mesh_sets_)
    for (GpuMesh& g : set.meshes) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.positions);
    }
  if (instance_buffer_ != 0) glDeleteBuffers(1, &instance_buffer_);
}

bool SceneRenderer::init(bool es, std::string& error) {
  if (!program_.build(shaders::kSceneVertex, shaders::kSceneFragment, es, error)) return false;
  u_view_proj_ = program_.uniform("u_view_proj");
  u_camera_ = program_.uniform("u_camera");
  u_light_dir_ = program_.uniform("u_light_dir");
  u_fog_color_ = program_.uniform("u_fog_color");
  u_fog_range_ = program_.uniform("u_fog_range");
  glGenBuffers(1, &instance_buffer_);
  // Builds the default set at once, so that in_use_ is a valid index before the first draw.
  set_segments(RenderQuality{}.segments);
  return true;
}

void SceneRenderer::prepare_levels(const QualitySettings& levels) {
  // A level's detail limit can still be set after this, so every limit of
  // every level is built too.
  for (QualityLevel level : levels.levels())
    for (int lod = 0; lod <= kMaxLod; ++lod) {
      // `level` is a copy, so the caller's settings stay as they are. Limits that come to the same
      // segment count share one set, as mesh_set looks for it first.
      level.max_lod = lod;
      mesh_set(render_quality(level).segments);
    }
}

void SceneRenderer::set_segments(int segments) { in_use_ = mesh_set(segments); }

// Gives an index rather than a pointer because the vector may move its sets when it grows. Sets
// are only ever appended, so an index stays good.
std::size_t SceneRenderer::mesh_set(int segments) {
  for (std::size_t i = 0; i < mesh_sets_.size(); ++i)
    if (mesh_sets_[i].segments == segments) return i;
  ++work_.meshes_built;
  MeshSet& set = mesh_sets_.emplace_back();
  set.segments = segments;
  for (int k = 0; k < kMeshKinds; ++k) {
    const std::vector<float> faces =
        flat_faces(build_mesh(static_cast<MeshRenderer::Mesh>(k), segments));
    GpuMesh& g = set.meshes[static_cast<std::size_t>(k)];
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.positions);
    glBindBuffer(GL_ARRAY_BUFFER, g.positions);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(faces.size() * sizeof(float)),
                 faces.data(), GL_STATIC_DRAW);
    // A corner is six floats, position then normal: 24 bytes from one to the next, with the normal
    // at byte 12.
    const auto stride = static_cast<GLsizei>(6 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormalSlot);
    glVertexAttribPointer(kNormalSlot, 3, GL_FLOAT, GL_FALSE, stride,
                          byte_offset(3 * sizeof(float)));
    g.count = static_cast<GLsizei>(faces.size() / 6);
    // Slots 1 to 6 step once per instance instead of once per corner. The vertex array remembers
    // that, but their pointers are left to draw_runs, since they differ from run to run.
    for (GLuint slot = kModelSlot; slot <= kParamsSlot; ++slot) {
      glEnableVertexAttribArray(slot);
      glVertexAttribDivisor(slot, 1);
    }
  }
  glBindVertexArray(0);
  return mesh_sets_.size() - 1;
}

void SceneRenderer::draw(const SceneFrame& frame, int width, int height, PixelRect layout) {
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box, so one left on would keep the black from reaching the whole
  // target.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Reset before the early return, so a frame without cameras reports zero rather than the last
  // frame's counts.
  triangles_ = 0;
  draw_calls_ = 0;
  if (frame.cameras.empty()) return;
  program_.use();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view flips z (see Mat4::view), so outward faces wind clockwise.
  glFrontFace(GL_CW);
  glEnable(GL_SCISSOR_TEST);
  for (const CameraView& view : frame.cameras) draw_camera(frame, view, width, height, layout);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void SceneRenderer::draw_camera(const SceneFrame& frame, const CameraView& view, int width,
                                int height, PixelRect layout) {
  const Camera& cam = *view.camera;
  const Rect& vp = cam.viewport;
  PixelRect px{0, 0, static_cast<float>(width), static_cast<float>(height)};
  bool whole = vp.x <= 0 && vp.y <= 0 && vp.w >= 1 && vp.h >= 1;
  if (!whole)
    px = {layout.x + vp.x * layout.w, layout.y + vp.y * layout.h, vp.w * layout.w, vp.h * layout.h};
  auto gx = static_cast<GLint>(std::lround(px.x));
  auto gw = static_cast<GLsizei>(std::lround(px.w));
  auto gh = static_cast<GLsizei>(std::lround(px.h));
  // GL counts rows from the bottom, the layout from the top. In a target 720 high, a 180 high view
  // at the top (px.y = 0) starts at GL row 720 - 0 - 180 = 540.
  auto gy = static_cast<GLint>(std::lround(static_cast<float>(height) - px.y - px.h));
  // Also keeps the aspect ratio below from dividing by zero.
  if (gw <= 0 || gh <= 0) return;
  glViewport(gx, gy, gw, gh);
  // The viewport does not limit glClear; the scissor box does. Without it a small view would wipe
  // what earlier cameras drew around it.
  glScissor(gx, gy, gw, gh);
  glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
  // Clearing depth needs depth writes on. Each camera starts with fresh depth, so a later view is
  // not hidden by an earlier one.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float aspect = static_cast<float>(gw) / static_cast<float>(gh);
  // The orthographic range begins at -kFar, so meshes behind the camera's position are drawn as
  // well.
  Mat4 proj = cam.orthographic ? Mat4::orthographic(cam.orthographic_size * aspect,
                                                    cam.orthographic_size, -kFar, kFar)
                               : Mat4::perspective(cam.field_of_view, aspect, kNear, kFar);
  Mat4 view_proj = proj * Mat4::view(view.position, view.rotation);
  glUniformMatrix4fv(u_view_proj_, 1, GL_FALSE, view_proj.m.data());
  glUniform3f(u_camera_, view.position.x, view.position.y, view.position.z);
  Vec3 light = Vec3{-0.35f, -0.85f, 0.4f}.normalized();
  glUniform3f(u_light_dir_, light.x, light.y, light.z);
  glUniform3f(u_fog_color_, cam.background.r, cam.background.g, cam.background.b);
  // A map seen from above shows the whole ground without fog.
  if (cam.orthographic)
    glUniform2f(u_fog_range_, 1e6f, 2e6f);
  else
    glUniform2f(u_fog_range_, kFogStart, kFogEnd);

  // Opaque meshes grouped by kind, then blended ones from far to near.
  instances_.clear();
  runs_.clear();
  auto push = [&](const DrawItem& item) {
    Instance inst{};
    std::memcpy(inst.model, item.model.m.data(), sizeof(inst.model));
    inst.color[0] = item.color.r;
    inst.color[1] = item.color.g;
    inst.color[2] = item.color.b;
    inst.color[3] = item.color.a;
    inst.params[0] = item.emissive ? 1.0f : 0.0f;
    instances_.push_back(inst);
  };
  // What lies wholly outside the view is left out: a software rasteriser
  // shades every vertex it is sent, seen or not.
  const Frustum frustum = Frustum::of(view_proj);
  visible_.resize(frame.items.size());
  for (std::size_t i = 0; i < frame.items.size(); ++i)
    visible_[i] = frustum.may_see(frame.items[i].model);
  // One pass over the items per kind puts the instances of that kind side by side, so a single run
  // covers them all.
  for (int k = 0; k < kMeshKinds; ++k) {
    Run run{k, instances_.size(), 0};
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
      const DrawItem& item = frame.items[i];
      if (visible_[i] && !item.blended && static_cast<int>(item.mesh) == k) push(item);
    }
    run.count = instances_.size() - run.first;
    if (run.count > 0) runs_.push_back(run);
  }
  // Runs below this index are opaque, the others blended. It splits the two draw_runs calls and
  // keeps the first blended item from joining an opaque run of the same mesh.
  const std::size_t opaque_runs = runs_.size();
  order_.clear();
  depth_.assign(frame.items.size(), 0);
  for (std::size_t i = 0; i < frame.items.size(); ++i)
    if (visible_[i] && frame.items[i].blended) {
      order_.push_back(i);
      // Squared distance to the model's origin sorts like the distance itself and saves the root.
      Vec3 d = frame.items[i].model.translation_part() - view.position;
      depth_[i] = dot(d, d);
    }
  // Far to near; equal depths keep the scene's order (a stable sort would
  // want a buffer of its own each frame).
  std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    return depth_[a] != depth_[b] ? depth_[a] > depth_[b] : a < b;
  });
  for (std::size_t i : order_) {
    int k = static_cast<int>(frame.items[i].mesh);
    // Only direct neighbours are merged, as joining others would break the far to near order.
    // Kinds 0, 0, 3, 0 give three runs of 2, 1 and 1.
    if (runs_.size() > opaque_runs && runs_.back().mesh == k) {
      ++runs_.back().count;
    } else {
      // Taken before the push below, so the size is the index this item is about to get.
      runs_.push_back({k, instances_.size(), 1});
    }
    push(frame.items[i]);
  }
  if (instances_.empty()) return;

  // The instance buffer keeps its storage; it grows only for a larger crowd.
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  if (instances_.size() > instance_capacity_) {
    // Leaves room to spare: 100 instances reserve 256, 200 reserve 400, and nothing grows again
    // until a camera needs more than that.
    instance_capacity_ = std::max<std::size_t>(2 * instances_.size(), 256);
    ++work_.buffer_growths;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                  instances_.data());
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  draw_runs(0, opaque_runs, false);
  if (runs_.size() > opaque_runs) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended meshes are still tested against the opaque depth but write none of their own, so
    // they do not cut holes in each other.
    glDepthMask(GL_FALSE);
    draw_runs(opaque_runs, runs_.size(), true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

// Adds running totals that are never reset, so calling this twice on the same `work` counts them
// twice.
void SceneRenderer::add_work(DrawWork& work) const {
  work.first_draws += work_.first_draws;
  work.buffer_growths += work_.buffer_growths;
  work.meshes_built += work_.meshes_built;
}

void SceneRenderer::draw_runs(std::size_t from, std::size_t to, bool blended) {
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (std::size_t r = from; r < to; ++r) {
    const Run& run = runs_[r];
    // Opaque kinds take bits 0 to 5 and blended ones 6 to 11: kind 2 blended is bit 8. More kinds
    // must still fit twice into an unsigned.
    const unsigned bit = 1u << (run.mesh + (blended ? kMeshKinds : 0));
    if ((drawn_kinds_ & bit) == 0) {
      drawn_kinds_ |= bit;
      ++work_.first_draws;
    }
    const GpuMesh& g = mesh_sets_[in_use_].meshes[static_cast<std::size_t>(run.mesh)];
    glBindVertexArray(g.vao);
    // The draw call has no first instance to pass, so the pointers are moved to the run's start
    // instead. An Instance is 24 floats, 96 bytes: a run starting at 10 has base 960, its colour
    // at 1024 and its params at 1040. The pointers refer to the buffer bound to GL_ARRAY_BUFFER,
    // so draw_camera's binding must still be in place.
    std::size_t base = run.first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(kModelSlot + c, 4, GL_FLOAT, GL_FALSE, stride,
                            byte_offset(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(kColorSlot, 4, GL_FLOAT, GL_FALSE, stride,
                          byte_offset(base + offsetof(Instance, color)));
    glVertexAttribPointer(kParamsSlot, 4, GL_FLOAT, GL_FALSE, stride,
                          byte_offset(base + offsetof(Instance, params)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, g.count, static_cast<GLsizei>(run.count));
    triangles_ += static_cast<long long>(g.count / 3) * static_cast<long long>(run.count);
    ++draw_calls_;
  }
}

}  // namespace vx::client
