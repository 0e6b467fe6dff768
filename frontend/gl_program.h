#pragma once
#include "frontend/gl.h"

#include <string>
#include <unordered_map>

#include "frontend/shaders.h"

namespace frontend {

// A linked shader program of the current GL context.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles for the context's dialect; false with the driver's message in error.
  bool Build(const ShaderSource& source, GlslTarget target, std::string& error);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace frontend
