#pragma once
// Every shader of the window, as bodies without a version line: the same body compiles as
// GLSL 3.30 core on the desktop and as GLSL ES 3.00 on phones.
#include <string>
#include <vector>

namespace frontend {

struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

const std::vector<ShaderSource>& Shaders();
const ShaderSource& Shader(const char* name);
// The mesh program with or without the shadow map's lookup and the fog, and the one for a
// faded house (its edges kept).
const char* MeshShaderName(bool shadows, bool fog, bool edges);

enum class GlslTarget { Core330, Es300 };
enum class ShaderStage { Vertex, Fragment };
// The body with the version line (and, for ES, default precisions) in front.
std::string WithVersion(const char* body, GlslTarget target, ShaderStage stage);

}  // namespace frontend
