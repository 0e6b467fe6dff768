/*
 * Compiles and links a vertex and fragment shader pair, and looks up its uniforms by name. Build
 * cleans up the GL objects of a failed attempt and leaves id_ at zero, with the stage and the
 * driver's log in error. It must succeed before Use or Uniform is of any use, and all calls need
 * the GL context current.
 */
#include "frontend/gl_program.h"

#include <vector>

namespace frontend {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so a driver reporting no log still yields a terminated, empty
  // string.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data()) : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum stage, const std::string& text, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log belongs to the shader object, so it is read before the delete.
    error = InfoLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const ShaderSource& source, GlslTarget target, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, WithVersion(source.vertex, target, ShaderStage::Vertex), error);
  if (!vs) {
    error = std::string(source.name) + " vertex shader: " + error;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, WithVersion(source.fragment, target, ShaderStage::Fragment), error);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(source.name) + " fragment shader: " + error;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // A linked program no longer needs its shaders. While attached they are only marked for
  // deletion, and GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(source.name) + " program: " + InfoLog(id_, true);
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(id_, name);
  // A location of -1 for an unknown or unused name is kept too, so the driver is not asked again;
  // glUniform calls ignore it.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace frontend
