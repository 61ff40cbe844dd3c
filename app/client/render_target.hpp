#pragma once
// Where the 3D views are drawn before they reach the window: at the
// quality level's resolution scale and anti-aliasing samples, then scaled
// up to the window by one textured triangle. At full scale without
// anti-aliasing the views draw straight into the window.

#include <string>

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
  // Makes the buffers for a window of `width` x `height` pixels.
  void prepare(int width, int height, const RenderQuality& quality);
  // Binds the buffer the 3D views draw into.
  void bind() const;
  // Brings the 3D image to the window (the default framebuffer stays bound).
  void present() const;
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  void release();

  GlProgram program_;
  GLuint vao_ = 0;
  int window_w_ = 0, window_h_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool direct_ = true;
  GLuint ms_fbo_ = 0, ms_color_ = 0, ms_depth_ = 0;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;  // color_ is a texture
};

}  // namespace vx::client
