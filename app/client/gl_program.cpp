/*
 * Builds a shader program in one pass: build compiles both stages through the compile helper,
 * links them, then drops the shader objects. Either it returns true with the program in id_, or it
 * returns false with the driver's log in error. A stage that fails to compile ends the build
 * before id_ is touched.
 */
#include "app/client/gl_program.hpp"

#include <vector>

namespace vx::client {
namespace {

GLuint compile(GLenum type, const char* body, bool es, std::string& error) {
  // GLSL wants the version directive ahead of all other code, so it is passed as the first of two
  // strings and the bodies must not carry their own.
  const char* header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const char* parts[2] = {header, body};
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_FALSE) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // The extra zeroed byte keeps log a valid empty string when the driver reports a length of 0.
    std::vector<char> log(static_cast<std::size_t>(len) + 1);
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    error =
        std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertex, const char* fragment, bool es, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, es, error);
  if (vs == 0) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, es, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Deletion only flags an attached shader; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok == GL_FALSE) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len) + 1);
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

}  // namespace vx::client
