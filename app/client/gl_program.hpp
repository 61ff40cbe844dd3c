#pragma once
// A linked GLSL program made from the shared shader sources, with the
// version line of the running context put in front.

#include <string>

#include "app/client/gl.hpp"

namespace vx::client {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // False with `error` filled when compiling or linking fails.
  bool build(const char* vertex, const char* fragment, bool es, std::string& error);
  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace vx::client
