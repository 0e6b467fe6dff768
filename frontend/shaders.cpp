#include "frontend/shaders.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace frontend {
namespace {

// Per vertex: position, normal, colour; per instance: the model matrix and a colour. Built
// with SHADOWS (the sun's shadow map is looked up) and FOG (the horizon's haze) each 0 or 1:
// where the map or the fog cannot reach a mesh, the program without them gives its very
// pixels, for less work at each of them. EDGES 1 draws a faded house: clear but for its edges.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
#if SHADOWS
uniform mat4 uLightViewProj;
out vec4 vLight;
#endif
#if FOG
out vec3 vWorld;
#endif
out vec3 vNormal;
out vec4 vColor;
#if EDGES
out vec3 vCube;   // the mesh's own point: a faded house's edges are found on its unit cube...
out vec3 vScale;  // ...scaled to metres
#endif
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  mat3 m = mat3(iModel);
  // For a rotation times a scale this is the inverse transpose, without an inverse.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = normalize(m * (aNormal / max(s2, vec3(1e-8))));
#if EDGES
  vCube = aPosition;
  vScale = sqrt(s2);
#endif
#if FOG
  vWorld = world.xyz;
#endif
  vColor = aColor * iColor;
#if SHADOWS
  vLight = uLightViewProj * world;
#endif
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
#if EDGES
in vec3 vCube;
in vec3 vScale;
#endif
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec4 fragColor;
#if SHADOWS
in vec4 vLight;
uniform sampler2DShadow uShadowMap;
float Lit() {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // The map's linear filter compares four texels at once: soft edges from one fetch.
  return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}
#endif
#if FOG
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#endif

void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uSunDirection), 0.0);
#if SHADOWS
  if (diffuse > 0.0) diffuse *= Lit();
#endif
  // The sky lights faces that look up a little more than those that look down.
  vec3 ambient = uAmbient * (0.9 + 0.1 * n.y);
  vec3 color = vColor.rgb * (ambient + uSunColor * diffuse);
  float alpha = vColor.a;
#if EDGES
  // Metres to the cube's faces along each axis: on a face one is nought, and the middle
  // one is to the face's nearest edge.
  vec3 d = (0.5 - abs(vCube)) * vScale;
  float e = max(min(d.x, d.y), min(max(d.x, d.y), d.z));
  float px = max(fwidth(e), 1e-4);
  float edge = clamp((max(0.18, 1.2 * px) - e) / px + 0.5, 0.0, 1.0);
  // The alpha runs from 1 down to the fade's: the faces clear fast, the edges slowly.
  alpha = mix(alpha * alpha * alpha * 0.6, sqrt(alpha), edge);
  color = mix(color, vec3(1.0), 0.35 * edge);
#endif
#if FOG
  float fog = smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uCameraPosition));
  color = mix(color, uFogColor, fog);
#endif
  fragColor = vec4(color, alpha);
}
)";

// Uses locations 0 and 3 as the mesh body does, so the same vertex set-up can feed both; the
// matrix takes locations 3 to 6. uLightViewProj must be the matrix the mesh pass gets, or its
// lookups land on the wrong texels.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0); }
)";

// The colour is constant and carries nothing. What the mesh shader compares against is depth,
// which the rasteriser writes without help from this body.
constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle over the whole screen; the colour follows the view ray's height.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";

// Turns the pixel's far-plane point back into world space and takes the ray from the camera to it.
// Rays at or below the horizon get uHorizon, and uTop is reached at dir.y 1 / 2.2, about 27
// degrees up. The square root makes the change quick near the horizon: dir.y 0.1 gives t 0.22 and
// a mix of 0.47.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float t = clamp(dir.y * 2.2, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uTop, sqrt(t)), 1.0);
}
)";

// World-space quads facing the camera, built on the CPU; soft round puffs or hard sparks.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
out float vShape;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A vShape of 0.5 or more gives a hard disc: opaque up to length 1 from the centre, discarded
// beyond it, so the quad's corners don't show.
constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vShape;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vShape < 0.5 ? smoothstep(1.0, 0.55, r) : step(r, 1.0);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Screen-space quads in pixels: rounded plates, sprite texels, glyphs, and fills.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aRect;    // size in pixels, corner radius in pixels, texture mode
layout(location = 5) in vec2 aFill;    // method (0 none, 1 horizontal, 2 radial), amount
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vRect;
out vec2 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vRect = aRect;
  vFill = aFill;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// How much of a pixel lies inside a plate with rounded corners: local runs 0..1 across the
// quad, rect.xy is its size in pixels and rect.z the corners' radius. The general program and
// the rounded plate's share it, so both give the very same edge.
constexpr const char* kRoundedCover = R"(
float RoundedCover(vec2 local, vec4 rect) {
  vec2 p = (local - 0.5) * rect.xy;
  vec2 q = abs(p) - (rect.xy * 0.5 - vec2(rect.z));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rect.z;
  return clamp(0.5 - d, 0.0, 1.0);
}
)";

// The general UI fragment shader: fills, rounded plates, sprite texels and glyphs. The kinds
// below compute exactly what it computes for quads of one sort, without paying for the rest
// at every pixel (a software rasteriser runs every branch).
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vRect;
in vec2 vFill;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vFill.x > 0.5 && vFill.x < 1.5 && vLocal.x > vFill.y) discard;
  if (vFill.x > 1.5) {
    // Clockwise from the top, like a clock hand.
    vec2 d = vLocal - 0.5;
    float angle = atan(d.x, d.y);
    if (angle < 0.0) angle += 6.2831853;
    if (angle > vFill.y * 6.2831853) discard;
  }
  if (vRect.z > 0.0) c.a *= RoundedCover(vLocal, vRect);
  if (vRect.w > 0.5 && vRect.w < 1.5) c *= texture(uSprites, vUv);
  else if (vRect.w > 1.5) c.a *= texture(uGlyphs, vUv).r;
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// A plain rect in one colour (its alpha above zero).
constexpr const char* kUiFlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A plain plate with rounded corners.
constexpr const char* kUiRoundFragment = R"(
in vec4 vColor;
in vec2 vLocal;
in vec4 vRect;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  c.a *= RoundedCover(vLocal, vRect);
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

constexpr const char* kUiSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uSprites, vUv);
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

constexpr const char* kUiGlyphFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  c.a *= texture(uGlyphs, vUv).r;
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

}  // namespace

namespace {
// A source put together at start-up, kept for the program's life: sources are plain pointers.
const char* Kept(std::string source) {
  static std::vector<std::unique_ptr<std::string>> kept;
  kept.push_back(std::make_unique<std::string>(std::move(source)));
  return kept.back()->c_str();
}

// A body with the switches it is built with in front.
const char* Switched(const char* body, bool shadows, bool fog, bool edges) {
  return Kept(std::string("#define SHADOWS ") + (shadows ? "1" : "0") + "\n#define FOG " + (fog ? "1" : "0") +
              "\n#define EDGES " + (edges ? "1" : "0") + "\n" + body);
}
ShaderSource MeshVariant(bool shadows, bool fog, bool edges) {
  return {MeshShaderName(shadows, fog, edges), Switched(kMeshVertex, shadows, fog, edges), Switched(kMeshFragment, shadows, fog, edges)};
}
}  // namespace

const char* MeshShaderName(bool shadows, bool fog, bool edges) {
  static constexpr const char* kNames[2][2][2] = {{{"mesh_plain", "mesh_plain_edges"}, {"mesh_fog", "mesh_fog_edges"}},
                                                  {{"mesh_shadows", "mesh_shadows_edges"}, {"mesh", "mesh_edges"}}};
  return kNames[shadows][fog][edges];
}

const std::vector<ShaderSource>& Shaders() {
  static const std::vector<ShaderSource> all = {
      MeshVariant(true, true, false),  MeshVariant(true, false, false),  MeshVariant(false, true, false),
      MeshVariant(false, false, false), MeshVariant(true, true, true),    MeshVariant(true, false, true),
      MeshVariant(false, true, true),   MeshVariant(false, false, true),
      {"shadow", kShadowVertex, kShadowFragment},
      {"sky", kSkyVertex, kSkyFragment},
      {"particle", kParticleVertex, kParticleFragment},
      {"ui", kUiVertex, Kept(std::string(kRoundedCover) + kUiFragment)},
      {"ui_flat", kUiVertex, kUiFlatFragment},
      {"ui_round", kUiVertex, Kept(std::string(kRoundedCover) + kUiRoundFragment)},
      {"ui_sprite", kUiVertex, kUiSpriteFragment},
      {"ui_glyph", kUiVertex, kUiGlyphFragment},
  };
  return all;
}

// An unknown name is a mistake in the calling code, so it throws rather than returning something
// to check.
const ShaderSource& Shader(const char* name) {
  for (const ShaderSource& s : Shaders())
    if (std::strcmp(s.name, name) == 0) return s;
  throw std::logic_error(std::string("no shader named ") + name);
}

std::string WithVersion(const char* body, GlslTarget target, ShaderStage stage) {
  if (target == GlslTarget::Core330) return std::string("#version 330 core\n") + body;
  std::string head = "#version 300 es\n";
  // ES fragment shaders have no default precision for float, and sampler2DShadow has none in
  // either stage, so bodies that use them would not compile without these lines.
  if (stage == ShaderStage::Fragment) head += "precision highp float;\nprecision highp sampler2DShadow;\n";
  return head + body;
}

}  // namespace frontend
