#pragma once
// Where the 3D views are drawn before they reach the window: at the
// quality level's resolution scale and anti-aliasing samples, then scaled
// up to the window by one textured triangle. At full scale without
// anti-aliasing the views draw straight into the window. The buffers of the
// level in use and of the level left last (or, once told to keep more, of
// as many levels) are kept while the window keeps its size, so a change of
// quality level and back allocates nothing.

#include <string>
#include <vector>

#include "app/client/draw_work.hpp"
#include "app/client/gl.hpp"
#include "app/client/gl_program.hpp"
#include "app/client/render_quality.hpp"

namespace vx::client {

class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  bool init(bool es, std::string& error);
  // Picks (making them the first time) the buffers for a window of
  // `width` x `height` pixels at `quality`.
  void prepare(int width, int height, const RenderQuality& quality);
  // Binds the buffer the 3D views draw into.
  void bind() const;
  // Brings the 3D image to the window (the default framebuffer stays bound).
  void present() const;
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  // Buffers kept now, for tests.
  std::size_t kept() const { return kept_.size(); }
  // Keeps the buffers of up to `sizes` sizes and sample counts (at least two).
  void keep(std::size_t sizes);
  // Adds the first-time work done so far to `work`.
  void add_work(DrawWork& work) const;

 private:
  // The buffers of one size and sample count.
  struct Buffers {
    int width = 0, height = 0, samples = 0;
    GLuint ms_fbo = 0, ms_color = 0, ms_depth = 0;
    GLuint fbo = 0, color = 0, depth = 0;  // color is a texture
  };
  Buffers make(int w, int h, int samples);
  // Counts the first use of a kind of target or of a way to present it.
  void note_use(unsigned kind) const;
  static void release(Buffers& b);
  void release_all();

  GlProgram program_;
  GLint u_shift_ = -1;
  GLuint vao_ = 0;
  GLuint linear_sampler_ = 0;  // the smoothing pass's
  GLint max_samples_ = -1;
  int window_w_ = 0, window_h_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool direct_ = true;
  bool smooth_ = false;
  std::size_t keep_ = 2;
  std::vector<Buffers> kept_;  // the ones in use (unless direct_) first
  mutable unsigned used_kinds_ = 0;
  mutable DrawWork work_;
};

}  // namespace vx::client
