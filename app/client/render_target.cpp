#include "app/client/render_target.hpp"

#include <algorithm>
#include <cmath>

#include "app/client/shader_sources.hpp"

namespace vx::client {
namespace {

void storage(GLuint rb, int samples, GLenum format, int w, int h) {
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
}

}  // namespace

RenderTarget::~RenderTarget() {
  release();
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool RenderTarget::init(bool es, std::string& error) {
  if (!program_.build(shaders::kPresentVertex, shaders::kPresentFragment, es, error)) return false;
  program_.use();
  glUniform1i(program_.uniform("u_image"), 0);
  glGenVertexArrays(1, &vao_);
  return true;
}

void RenderTarget::release() {
  if (fbo_ == 0) return;  // nothing made (or drawing straight into the window)
  GLuint fbos[2] = {ms_fbo_, fbo_};
  GLuint rbs[3] = {ms_color_, ms_depth_, depth_};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, rbs);
  glDeleteTextures(1, &color_);
  ms_fbo_ = ms_color_ = ms_depth_ = fbo_ = color_ = depth_ = 0;
}

void RenderTarget::prepare(int width, int height, const RenderQuality& quality) {
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  const int samples = std::min(quality.msaa_samples, static_cast<int>(max_samples));
  const int w = std::max(1, static_cast<int>(std::lround(width * quality.resolution_scale)));
  const int h = std::max(1, static_cast<int>(std::lround(height * quality.resolution_scale)));
  if (width == window_w_ && height == window_h_ && w == width_ && h == height_ &&
      samples == samples_)
    return;
  release();
  window_w_ = width;
  window_h_ = height;
  width_ = w;
  height_ = h;
  samples_ = samples;
  direct_ = samples == 0 && w == width && h == height;
  if (direct_) return;
  // A texture at the scaled size; with anti-aliasing a multisampled buffer
  // in front of it that resolves into it.
  glGenFramebuffers(1, &fbo_);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  storage(depth_, 0, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (samples > 0) {
    glGenFramebuffers(1, &ms_fbo_);
    glGenRenderbuffers(1, &ms_color_);
    glGenRenderbuffers(1, &ms_depth_);
    storage(ms_color_, samples, GL_RGBA8, w, h);
    storage(ms_depth_, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, ms_fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ms_color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ms_depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : (samples_ > 0 ? ms_fbo_ : fbo_));
}

void RenderTarget::present() const {
  if (direct_) return;
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ms_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window_w_, window_h_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  program_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace vx::client
