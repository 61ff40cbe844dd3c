#include "app/client/render_target.hpp"

#include <algorithm>
#include <cmath>

#include "app/client/shader_sources.hpp"

namespace vx::client {
namespace {

// The kinds of target and of presenting, a bit each.
constexpr unsigned kWindow = 1u << 0, kTexture = 1u << 1, kMultisampled = 1u << 2,
                   kPlainPresent = 1u << 3, kSmoothPresent = 1u << 4;

void storage(GLuint rb, int samples, GLenum format, int w, int h) {
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
}

}  // namespace

RenderTarget::~RenderTarget() {
  release_all();
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (linear_sampler_ != 0) glDeleteSamplers(1, &linear_sampler_);
}

bool RenderTarget::init(bool es, std::string& error) {
  if (!program_.build(shaders::kPresentVertex, shaders::kPresentFragment, es, error)) return false;
  program_.use();
  glUniform1i(program_.uniform("u_image"), 0);
  u_shift_ = program_.uniform("u_shift");
  glGenVertexArrays(1, &vao_);
  // Smoothing reads the image through the linear filter a quarter of a
  // texel off each pixel's centre: each pixel comes out as 9/16 of itself
  // and the rest from its neighbours right, above and between. Flat colour,
  // most of a flat-shaded scene, stays as it is; a step between two colours
  // is blended on both sides. Without smoothing the texture's own nearest
  // filter keeps a scaled image crisp.
  glGenSamplers(1, &linear_sampler_);
  glSamplerParameteri(linear_sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(linear_sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(linear_sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(linear_sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  kept_.reserve(keep_);
  return true;
}

void RenderTarget::keep(std::size_t sizes) {
  keep_ = std::max<std::size_t>(2, sizes);
  kept_.reserve(keep_);
}

void RenderTarget::release(Buffers& b) {
  GLuint fbos[2] = {b.ms_fbo, b.fbo};
  GLuint rbs[3] = {b.ms_color, b.ms_depth, b.depth};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, rbs);
  glDeleteTextures(1, &b.color);
  b = {};
}

void RenderTarget::release_all() {
  for (Buffers& b : kept_) release(b);
  kept_.clear();
}

RenderTarget::Buffers RenderTarget::make(int w, int h, int samples) {
  // A texture at the scaled size; with anti-aliasing a multisampled buffer
  // in front of it that resolves into it.
  ++work_.buffers_made;
  Buffers b;
  b.width = w;
  b.height = h;
  b.samples = samples;
  glGenFramebuffers(1, &b.fbo);
  glGenTextures(1, &b.color);
  glBindTexture(GL_TEXTURE_2D, b.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &b.depth);
  storage(b.depth, 0, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
  if (samples > 0) {
    glGenFramebuffers(1, &b.ms_fbo);
    glGenRenderbuffers(1, &b.ms_color);
    glGenRenderbuffers(1, &b.ms_depth);
    storage(b.ms_color, samples, GL_RGBA8, w, h);
    storage(b.ms_depth, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, b.ms_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.ms_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.ms_depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return b;
}

void RenderTarget::prepare(int width, int height, const RenderQuality& quality) {
  if (max_samples_ < 0) glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);
  const int samples = std::min(quality.msaa_samples, static_cast<int>(max_samples_));
  const int w = std::max(1, static_cast<int>(std::lround(width * quality.resolution_scale)));
  const int h = std::max(1, static_cast<int>(std::lround(height * quality.resolution_scale)));
  // Buffers made for another window size will not serve again.
  if (width != window_w_ || height != window_h_) release_all();
  window_w_ = width;
  window_h_ = height;
  width_ = w;
  height_ = h;
  samples_ = samples;
  smooth_ = quality.smooth_edges;
  direct_ = samples == 0 && w == width && h == height && !smooth_;
  if (direct_) return;
  // The buffers in use come first, those left last second: a level change
  // and a change back allocate nothing, and no more than two sets are held.
  auto fits = [&](const Buffers& b) {
    return b.width == w && b.height == h && b.samples == samples;
  };
  auto found = std::find_if(kept_.begin(), kept_.end(), fits);
  if (found != kept_.end()) {
    std::rotate(kept_.begin(), found, found + 1);
    return;
  }
  if (kept_.size() >= keep_) {
    release(kept_.back());
    kept_.pop_back();
  }
  kept_.insert(kept_.begin(), make(w, h, samples));
}

void RenderTarget::add_work(DrawWork& work) const {
  work.first_draws += work_.first_draws;
  work.buffers_made += work_.buffers_made;
}

void RenderTarget::note_use(unsigned kind) const {
  if ((used_kinds_ & kind) != 0) return;
  used_kinds_ |= kind;
  ++work_.first_draws;
}

void RenderTarget::bind() const {
  if (direct_) {
    note_use(kWindow);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  const Buffers& b = kept_.front();
  note_use(b.samples > 0 ? kMultisampled : kTexture);
  glBindFramebuffer(GL_FRAMEBUFFER, b.samples > 0 ? b.ms_fbo : b.fbo);
}

void RenderTarget::present() const {
  if (direct_) return;
  const Buffers& b = kept_.front();
  if (b.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, b.ms_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, b.fbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window_w_, window_h_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  note_use(smooth_ ? kSmoothPresent : kPlainPresent);
  program_.use();
  const float shift = smooth_ ? 0.25f : 0.0f;
  glUniform2f(u_shift_, shift / static_cast<float>(b.width), shift / static_cast<float>(b.height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, b.color);
  glBindSampler(0, smooth_ ? linear_sampler_ : 0);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindSampler(0, 0);
}

}  // namespace vx::client
